/*
 * Answers ray, sphere and box queries about the colliders from a bounding box tree. Refresh turns
 * pending changes into either a new tree (Build, through Split) or recomputed boxes on the old one
 * (Refit), and has to run before queries that should see them. Both end in Widen, which folds the
 * binary nodes_ into the four-way wide_. Rays go through wide_ in Walk, volumes through nodes_ in
 * WalkBox, and both end at ranges of items_, where HitItem or Touches tests the exact shape. The
 * const queries leave these three arrays untouched.
 */
#include "platform/physics/query_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/math/checked_cast.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {

// Split stops at this many items; testing a few boxes in a row replaces further levels of nodes.
constexpr uint32_t LeafSize = 4;
// A refit keeps the grouping of the last build while the items drift apart, so the boxes overlap
// more and more. After 60 refits the next move causes a full build.
constexpr int RefitsPerBuild = 60;
// Area splits below this depth give way to median splits, which bound the rest of the
// descent by log2 of the count; traversal stacks hold a tree this deep.
constexpr int AreaSplitDepth = 32;
// Layer splits come first on any path and take at most 31 levels, as each side loses at least one
// of 32 layers. Median splits from depth 32 on bring even 2^32 items down to a leaf in about 30
// more, so 34 spare levels are enough. The fixed stacks in Walk and WalkBox have no bounds check
// and rely on this.
constexpr int MaxDepth = AreaSplitDepth + 34;
// Used twice: as slack around item boxes, and as the spread of centres below which SplitPoint
// finds an axis not worth binning.
constexpr float BoundsPad = 1e-4f;
constexpr int Bins = 12;

// With lo = 0 and a spread of 6 the scale is 12 / 6 = 2, so a centre at 3 lands in bin 6. The
// topmost centre gives 12 and is clamped into bin 11. SplitPoint calls this both to count and to
// partition, so the two agree on where an item belongs.
int BinOf(float centre, float lo, float scale) {
    return static_cast<int>(ClampFinite((centre - lo) * scale, 0.0f, Bins - 1.0f));  // NaN: 0
}

// Half the surface is enough because areas are only compared with each other: a 2 x 3 x 4 box
// gives 6 + 12 + 8 = 26 instead of 52.
float HalfArea(const btVector3& lo, const btVector3& hi) {
    btVector3 e = hi - lo;
    return e.x() * e.y() + e.y() * e.z() + e.z() * e.x();
}

float DistanceToSegment2(const btVector3& p, const btVector3& a, const btVector3& b) {
    btVector3 ab = b - a;
    float len2 = ab.length2();
    // The projection is clamped to the ends, so a point beyond one is measured to that end. A
    // segment of no length would divide by zero; s = 0 measures to a instead.
    float s = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * s)).length2();
}

// Entry of a ray starting outside the sphere.
bool RaySphere(const btVector3& o, const btVector3& d, float length, const btVector3& c, float r,
               float& t, btVector3& normal) {
    // Solves t*t + 2*b*t + cc = 0, which holds only for a direction of unit length. From 5 units
    // away, aimed at the centre of a ball of radius 1: b = -5, cc = 24, disc = 1, so t = 5 - 1 =
    // 4.
    btVector3 m = o - c;
    float b = m.dot(d);
    float cc = m.length2() - r * r;
    if (cc < 0 || b > 0) return false;  // inside, or outside and heading away
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > length) return false;
    // A ball of radius 0 has no surface to take a normal from, so the normal faces back along the
    // ray.
    normal = r > 0 ? (m + d * t) / r : -d;
    return true;
}

}  // namespace

// Copies what the exact tests need out of the Bullet shape, so a query does not touch the proxy's
// shape or pose. On false, out may be half written and must be dropped or, as in Refit,
// neutralised.
bool QueryIndex::MakeItem(const ColliderProxy& p, Item& out) {
    const btCollisionShape* shape = p.shape.get();
    if (!shape) return false;
    const btTransform& pose = p.object.getWorldTransform();
    shape->getAabb(pose, out.lo, out.hi);
    // A body sent to NaN or infinity by bad input drops out of queries rather than spoiling
    // the tree.
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(out.lo[i]) || !std::isfinite(out.hi[i])) return false;
    // This also keeps the shift below within 32 bits and gives the item exactly one layer bit,
    // which SplitByLayer depends on.
    if (p.layer < 0 || p.layer >= 32) return false;  // no mask can name it
    // A little slack: the slab tests lose a few ulps.
    out.lo -= btVector3(BoundsPad, BoundsPad, BoundsPad);
    out.hi += btVector3(BoundsPad, BoundsPad, BoundsPad);
    // The const is cast away because query results hand out a mutable proxy; nothing here writes
    // through it.
    out.proxy = const_cast<ColliderProxy*>(&p);
    out.layerBit = 1u << p.layer;
    out.centre = pose.getOrigin();
    switch (shape->getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            out.kind = Kind::Box;
            out.basis = pose.getBasis();
            // The extents with margin are those of the full box; Bullet's plain half extents have
            // the collision margin taken off, and rays would hit too late.
            out.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
            return true;
        case SPHERE_SHAPE_PROXYTYPE:
            out.kind = Kind::Sphere;
            out.radius = static_cast<const btSphereShape*>(shape)->getRadius();
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto* capsule = static_cast<const btCapsuleShape*>(shape);
            // Bullet's half height covers the straight part alone, so centre and end become the
            // middles of the two end balls, not the tips of the capsule.
            btVector3 half =
                pose.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
            out.kind = Kind::Capsule;
            out.radius = capsule->getRadius();
            out.centre = pose.getOrigin() - half;
            out.end = pose.getOrigin() + half;
            return true;
        }
        default:
            return false;
    }
}

void QueryIndex::Refresh(const std::vector<std::unique_ptr<ColliderProxy>>& colliders) {
    // A version change tells holders of item indices that their list is out of date. A build
    // reorders items_, and a refit moves the boxes the list was picked by, so both count.
    if (changed_ || moved_) ++version_;
    if (changed_ || (moved_ && refits_ >= RefitsPerBuild)) {
        Build(colliders);
    } else if (moved_) {
        Refit();
        ++refits_;
    }
    changed_ = moved_ = false;
}

// Starts from nothing and leaves out the colliders MakeItem refuses. With no items the node arrays
// stay empty, which Walk and WalkBox check for.
void QueryIndex::Build(const std::vector<std::unique_ptr<ColliderProxy>>& colliders) {
    refits_ = 0;
    items_.clear();
    nodes_.clear();
    wide_.clear();
    items_.reserve(colliders.size());
    for (const auto& p : colliders) {
        Item item;
        if (MakeItem(*p, item)) items_.push_back(item);
    }
    if (items_.empty()) return;
    // Leaves hold at least one item, so a binary tree over n items has at most 2n - 1 nodes and
    // this one allocation is enough.
    nodes_.reserve(2 * items_.size());
    // Split fills in a node that already exists, so the root is added before the call.
    nodes_.emplace_back();
    Split(0, 0, static_cast<uint32_t>(items_.size()), 0);
    wide_.clear();
    Widen(0);
}

// Keeps the tree's shape and recomputes its boxes from the leaves up. It follows the stored proxy
// pointers, so a collider that goes away has to lead to Build through changed_, not here.
void QueryIndex::Refit() {
    for (Item& item : items_) {
        // Items are rewritten in place because leaves name them by range: removing or reordering
        // one would break the ranges. An item put aside by an earlier refit is tried again and
        // returns once MakeItem accepts it.
        if (MakeItem(*item.proxy, item)) continue;
        item.layerBit = 0;  // never matched, and its box leaves its parents' boxes alone
        item.lo = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        item.hi = -item.lo;
    }
    // Children always follow their parent, so a backward pass sees them first.
    for (size_t k = nodes_.size(); k-- > 0;) {
        Node& n = nodes_[k];
        if (n.count > 0) {
            const Item& first = items_[n.first];
            n.lo = first.lo;
            n.hi = first.hi;
            // Layer bits are gathered anew as well, since an item may have just lost or regained
            // its bit.
            n.layerBits = 0;
            for (uint32_t i = n.first; i < n.first + n.count; ++i) {
                n.lo.setMin(items_[i].lo);
                n.hi.setMax(items_[i].hi);
                n.layerBits |= items_[i].layerBit;
            }
        } else {
            const Node& l = nodes_[n.first];
            const Node& r = nodes_[n.first + 1];
            n.lo = l.lo;
            n.lo.setMin(r.lo);
            n.hi = l.hi;
            n.hi.setMax(r.hi);
            n.layerBits = l.layerBits | r.layerBits;
        }
    }
    // Widen chooses which nodes to open by their area, so new boxes may call for another grouping
    // and wide_ is made again in full.
    wide_.clear();
    if (!nodes_.empty()) Widen(0);
}

// Layers go to separate branches first, so that a query on a few layers never walks the
// boxes of the others.
uint32_t QueryIndex::SplitByLayer(uint32_t first, uint32_t count) {
    // Needs at least two layers in the range, which Split checks; with a single one cut would stay
    // -1 and the left side would be empty. For 3, 4 and 3 items on layers 0, 5 and 9, the left
    // side takes 3, then 7, which passes half of 10, so cut is 5 and 7 is returned.
    auto begin = items_.begin() + first, end = begin + count;
    uint32_t perLayer[32] = {};
    for (auto it = begin; it != end; ++it) ++perLayer[std::countr_zero(it->layerBit)];
    // The lowest layers go left until they hold half of the items, but never the last layer
    // present: both sides keep at least one layer.
    uint32_t below = 0;
    int cut = -1;
    for (int l = 0; l < 32; ++l) {
        if (!perLayer[l]) continue;
        if (below + perLayer[l] == count) break;
        below += perLayer[l];
        cut = l;
        if (below >= count / 2) break;
    }
    auto mid = std::partition(
        begin, end, [cut](const Item& it) { return std::countr_zero(it.layerBit) <= cut; });
    return static_cast<uint32_t>(mid - begin);
}

uint32_t QueryIndex::SplitPoint(uint32_t first, uint32_t count, const btVector3& clo,
                                const btVector3& chi, int depth) {
    // Reorders the range and returns the size of its left part. The centres are sorted into 12
    // bins per axis, and the 11 borders between bins are weighed by area times item count on both
    // sides, an estimate of how many items a ray will have to test.
    auto begin = items_.begin() + first, end = begin + count;
    btVector3 extent = chi - clo;
    float bestCost = std::numeric_limits<float>::infinity();
    int bestBin = -1;
    // The longest axis is what the median split uses if no border gets chosen.
    int bestAxis = extent.maxAxis();
    for (int axis = 0; axis < 3 && depth < AreaSplitDepth; ++axis) {
        // Centres this close together cannot be told apart usefully, and a spread of zero would
        // make the scale infinite.
        if (!(extent[axis] > BoundsPad)) continue;
        float scale = Bins / extent[axis];
        struct Bin {
            btVector3 lo{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
            btVector3 hi{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
            uint32_t n = 0;
        } bins[Bins];
        for (auto it = begin; it != end; ++it) {
            float c = (it->lo[axis] + it->hi[axis]) * 0.5f;
            int b = BinOf(c, clo[axis], scale);
            bins[b].lo.setMin(it->lo);
            bins[b].hi.setMax(it->hi);
            ++bins[b].n;
        }
        float rightArea[Bins];
        uint32_t rightCount[Bins];
        Bin acc;
        // A sweep from the right stores the box area and count of bins b to 11, so that the sweep
        // from the left can price a border in one step. Entry 0 is never set or read: nothing
        // would be left of it.
        for (int b = Bins - 1; b > 0; --b) {
            acc.lo.setMin(bins[b].lo);
            acc.hi.setMax(bins[b].hi);
            acc.n += bins[b].n;
            rightArea[b] = acc.n ? HalfArea(acc.lo, acc.hi) : 0;
            rightCount[b] = acc.n;
        }
        acc = Bin{};
        for (int b = 0; b < Bins - 1; ++b) {
            acc.lo.setMin(bins[b].lo);
            acc.hi.setMax(bins[b].hi);
            acc.n += bins[b].n;
            // A border with nothing on one side would make a child as large as its parent, and
            // Split would not come to an end.
            if (!acc.n || !rightCount[b + 1]) continue;
            float cost = HalfArea(acc.lo, acc.hi) * static_cast<float>(acc.n) +
                         rightArea[b + 1] * static_cast<float>(rightCount[b + 1]);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = b;
            }
        }
    }
    int axis = bestAxis;
    if (bestBin < 0) {
        // Reached when the centres nearly coincide or the depth limit is hit. Split passes more
        // than LeafSize items, so both halves get at least two. Comparing lo + hi orders by centre
        // without the halving.
        uint32_t half = count / 2;
        std::nth_element(begin, begin + half, end, [axis](const Item& a, const Item& b) {
            return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
        });
        return half;
    }
    float scale = Bins / extent[axis];
    auto mid = std::partition(begin, end, [&](const Item& it) {
        float c = (it.lo[axis] + it.hi[axis]) * 0.5f;
        return BinOf(c, clo[axis], scale) <= bestBin;
    });
    return static_cast<uint32_t>(mid - begin);
}

// Fills in the given node and recurses over items_[first, first + count), which must not be empty.
// Boxes of the centres are kept apart from boxes of the items: the first place the bins, the
// second go into the node.
void QueryIndex::Split(uint32_t node, uint32_t first, uint32_t count, int depth) {
    btVector3 lo = items_[first].lo, hi = items_[first].hi;
    btVector3 clo = (lo + hi) * 0.5f, chi = clo;
    for (uint32_t i = first; i < first + count; ++i) {
        const Item& it = items_[i];
        lo.setMin(it.lo);
        hi.setMax(it.hi);
        btVector3 c = (it.lo + it.hi) * 0.5f;
        clo.setMin(c);
        chi.setMax(c);
    }
    nodes_[node].lo = lo;
    nodes_[node].hi = hi;
    uint32_t layers = 0;
    for (uint32_t i = first; i < first + count; ++i) layers |= items_[i].layerBit;
    nodes_[node].layerBits = layers;
    if (count <= LeafSize) {
        nodes_[node].first = first;
        nodes_[node].count = count;
        return;
    }
    uint32_t half = std::has_single_bit(layers) ? SplitPoint(first, count, clo, chi, depth)
                                                : SplitByLayer(first, count);
    // The two children are added together and after their parent. The right child is therefore
    // always at first + 1, and Refit's backward pass meets children before parents.
    auto left = static_cast<uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_.emplace_back();
    nodes_[node].first = left;
    // A count of 0 marks an inner node, whose first is a node index; in a leaf it is an item
    // index.
    nodes_[node].count = 0;
    Split(left, first, half, depth + 1);
    Split(left + 1, first + half, count - half, depth + 1);
}

// Slab test of a box against the ray up to `limit`; t is where the ray comes in (0 when it
// starts inside). Written with plain compares so that it compiles to min and max instructions.
[[gnu::always_inline]] inline bool QueryIndex::Enters(const btVector3& lo, const btVector3& hi,
                                                      const Ray& ray, float limit, float& t) {
    auto mn = [](float a, float b) { return a < b ? a : b; };
    auto mx = [](float a, float b) { return a > b ? a : b; };
    // (lo - origin) * inverse is written as lo * inverse - scaled, which saves a subtraction per
    // plane. From x = 2 along +x, a box from 5 to 7 gives 3 and 5. A ray going the other way swaps
    // the two, and min and max put them in order.
    float x1 = lo.x() * ray.inverse.x() - ray.scaled.x();
    float x2 = hi.x() * ray.inverse.x() - ray.scaled.x();
    float y1 = lo.y() * ray.inverse.y() - ray.scaled.y();
    float y2 = hi.y() * ray.inverse.y() - ray.scaled.y();
    float z1 = lo.z() * ray.inverse.z() - ray.scaled.z();
    float z2 = hi.z() * ray.inverse.z() - ray.scaled.z();
    float near = mx(mx(mn(x1, x2), mn(y1, y2)), mx(mn(z1, z2), 0.0f));
    float far = mn(mn(mx(x1, x2), mx(y1, y2)), mn(mx(z1, z2), limit));
    t = near;
    return near <= far;
}

// Exact test of one shape. A ray that starts inside it does not hit it. t and normal mean
// something only when this returns true.
bool QueryIndex::HitItem(const Item& item, const Ray& ray, float& t, btVector3& normal) {
    const btVector3& o = ray.origin;
    const btVector3& d = ray.direction;
    switch (item.kind) {
        case Kind::Sphere:
            return RaySphere(o, d, ray.length, item.centre, item.radius, t, normal);
        case Kind::Box: {
            const btMatrix3x3& m = item.basis;
            // Turns the ray into the box's own frame, where the faces line up with the axes. The
            // basis is a rotation, so its transpose undoes it and distances along the ray stay the
            // same.
            btVector3 rel = o - item.centre;
            btVector3 lo(m.tdotx(rel), m.tdoty(rel), m.tdotz(rel));
            btVector3 ld(m.tdotx(d), m.tdoty(d), m.tdotz(d));
            float enter = -std::numeric_limits<float>::infinity();
            float exit = std::numeric_limits<float>::infinity();
            int axis = -1;
            float side = 0;
            for (int i = 0; i < 3; ++i) {
                float h = item.half[i];
                // A ray parallel to a pair of faces either misses the box or is not limited by
                // that pair; dividing by the tiny component would give useless numbers.
                if (std::fabs(ld[i]) < 1e-12f) {
                    if (std::fabs(lo[i]) > h) return false;
                    continue;
                }
                // With h = 1, a start at -5 heading up gives a = 4 and b = 6. From 5 heading down
                // it gives 6 and 4, which are swapped, and the side becomes 1 for the upper face.
                float a = (-h - lo[i]) / ld[i], b = (h - lo[i]) / ld[i];
                float s = -1;  // heading up the axis, it comes in through the lower face
                if (a > b) {
                    std::swap(a, b);
                    s = 1;
                }
                // The box is entered where the last pair of faces is crossed, so the largest entry
                // wins and its axis gives the normal.
                if (a > enter) {
                    enter = a;
                    axis = i;
                    side = s;
                }
                exit = std::min(exit, b);
                if (enter > exit) return false;
            }
            // A negative entry means the origin is inside or the box lies behind it.
            if (axis < 0 || enter < 0 || enter > ray.length) return false;
            t = enter;
            normal = m.getColumn(axis) * side;
            return true;
        }
        case Kind::Capsule: {
            const btVector3& a = item.centre;
            const btVector3& b = item.end;
            float r = item.radius;
            if (DistanceToSegment2(o, a, b) < r * r) return false;
            bool found = false;
            float best = std::numeric_limits<float>::infinity();
            btVector3 ba = b - a, oa = o - a;
            float baba = ba.length2();
            float bard = ba.dot(d);
            float side = baba - bard * bard;  // zero when the ray runs along the axis
            if (baba > 0 && side > 1e-8f * baba) {
                float baoa = ba.dot(oa);
                // Half-b form of side*t*t + 2*k*t + c = 0 for the endless cylinder around the
                // axis, scaled by baba to avoid a square root. Axis from (0,0,0) to (0,2,0), r =
                // 0.5, ray from (-5,1,0) along +x: side = 4, k = -20, c = 99, h = 4, so tc = (20 -
                // 2) / 4 = 4.5.
                float k = baba * d.dot(oa) - baoa * bard;
                float c = baba * oa.length2() - baoa * baoa - r * r * baba;
                float h = k * k - side * c;
                if (h >= 0) {
                    float tc = (-k - std::sqrt(h)) / side;
                    // Place along the axis times baba: 0 at a and baba at b. Outside that range
                    // the cylinder is not part of the capsule, and the end balls decide.
                    float y = baoa + tc * bard;
                    if (tc >= 0 && tc <= ray.length && y > 0 && y < baba) {
                        best = tc;
                        normal = (oa + d * tc - ba * (y / baba)) / r;
                        found = true;
                    }
                }
            }
            // The capsule is the body and its two end balls; the first entry into any of them
            // is the entry into the whole, as the origin lies outside all three.
            for (const btVector3* end : {&a, &b}) {
                float te;
                btVector3 n;
                if (RaySphere(o, d, ray.length, *end, r, te, n) && te < best) {
                    best = te;
                    normal = n;
                    found = true;
                }
            }
            // Infinity when nothing was hit, so the return value has to be checked first.
            t = best;
            return found;
        }
    }
    return false;
}

// Contact counts as touching, and so does a centre inside the shape, unlike in HitItem.
bool QueryIndex::Touches(const Item& item, const btVector3& centre, float radius) {
    switch (item.kind) {
        case Kind::Sphere: {
            float r = item.radius + radius;
            return (centre - item.centre).length2() <= r * r;
        }
        case Kind::Box: {
            const btMatrix3x3& m = item.basis;
            btVector3 rel = centre - item.centre;
            btVector3 local(m.tdotx(rel), m.tdoty(rel), m.tdotz(rel));
            // Clamping the centre to the box gives its nearest point, or the centre itself when
            // inside. With half extents of 1 and a local centre at (3,0,0) that is (1,0,0), so a
            // radius of 2 just reaches.
            btVector3 nearest = local;
            nearest.setMax(-item.half);
            nearest.setMin(item.half);
            return (local - nearest).length2() <= radius * radius;
        }
        case Kind::Capsule: {
            float r = item.radius + radius;
            return DistanceToSegment2(centre, item.centre, item.end) <= r * r;
        }
    }
    return false;
}

namespace {
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

// Copying through memcpy asks for no 16-byte alignment of the source.
Float4 Load(const float* p) {
    Float4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
Float4 Splat(float f) {
    return Float4{f, f, f, f};
}
// Picks lane by lane, with the operands in the same order as the scalar version in Enters.
Float4 Min(Float4 a, Float4 b) {
    return a < b ? a : b;
}
Float4 Max(Float4 a, Float4 b) {
    return a > b ? a : b;
}
}  // namespace

// Children of each binary node are gathered four at a time, opening the largest inner child
// first; an empty slot carries no layers and is never entered.
uint32_t QueryIndex::Widen(uint32_t node) {
    uint32_t slots[4];
    int n = 0;
    if (nodes_[node].count > 0) {
        slots[n++] = node;
    } else {
        slots[n++] = nodes_[node].first;
        slots[n++] = nodes_[node].first + 1;
    }
    while (n < 4) {
        int open = -1;
        // Starts below zero so that an inner node with a flat box of area 0 can still be opened.
        float area = -1;
        for (int k = 0; k < n; ++k) {
            const Node& c = nodes_[slots[k]];
            float a = HalfArea(c.lo, c.hi);
            if (c.count == 0 && a > area) {
                open = k;
                area = a;
            }
        }
        if (open < 0) break;
        // Opening a node puts its left child in its slot and its right child in a new one, so the
        // count grows by one each time.
        uint32_t inner = slots[open];
        slots[open] = nodes_[inner].first;
        slots[n++] = nodes_[inner].first + 1;
    }
    // The place is taken before the children are added, which puts the root at 0, where Walk
    // starts.
    auto index = static_cast<uint32_t>(wide_.size());
    wide_.emplace_back();
    for (int k = 0; k < 4; ++k) {
        Wide& w = wide_[index];
        if (k >= n) {
            w.lox[k] = w.loy[k] = w.loz[k] = w.hix[k] = w.hiy[k] = w.hiz[k] = 0;
            // The missing layer bits are what keeps a ray out. The zero box can pass the slab
            // test, and a count of 0 with first 0 would read as a link back to the root.
            w.layerBits[k] = w.first[k] = w.count[k] = 0;
            continue;
        }
        const Node& c = nodes_[slots[k]];
        w.lox[k] = c.lo.x();
        w.loy[k] = c.lo.y();
        w.loz[k] = c.lo.z();
        w.hix[k] = c.hi.x();
        w.hiy[k] = c.hi.y();
        w.hiz[k] = c.hi.z();
        w.layerBits[k] = c.layerBits;
        w.count[k] = c.count;
        w.first[k] = c.count > 0 ? c.first : 0;
        if (c.count == 0) {
            uint32_t child = Widen(slots[k]);
            wide_[index].first[k] = child;  // wide_ may have grown: index again
        }
    }
    return index;
}

template <class Visit>
void QueryIndex::Walk(const Ray& ray, uint32_t bits, float& limit, Visit&& visit) const {
    // Calls visit for items on the asked layers whose padded box the ray enters within limit. The
    // limit is a reference: a visitor that lowers it cuts off the rest of the walk, one that
    // leaves it alone sees them all.
    if (wide_.empty()) return;
    struct Entry {
        uint32_t node;
        float t;
    };
    // Each level pops one entry and pushes at most four.
    Entry stack[3 * MaxDepth + 4];
    int depth = 0;
    stack[depth++] = {0, 0};
    Float4 ix = Splat(ray.inverse.x()), iy = Splat(ray.inverse.y()), iz = Splat(ray.inverse.z());
    Float4 sx = Splat(ray.scaled.x()), sy = Splat(ray.scaled.y()), sz = Splat(ray.scaled.z());
    while (depth > 0) {
        Entry e = stack[--depth];
        // The limit may have dropped since this entry was pushed.
        if (e.t > limit) continue;
        const Wide& w = wide_[e.node];
        Float4 x1 = Load(w.lox) * ix - sx, x2 = Load(w.hix) * ix - sx;
        Float4 y1 = Load(w.loy) * iy - sy, y2 = Load(w.hiy) * iy - sy;
        Float4 z1 = Load(w.loz) * iz - sz, z2 = Load(w.hiz) * iz - sz;
        Float4 near = Max(Max(Min(x1, x2), Min(y1, y2)), Max(Min(z1, z2), Splat(0)));
        Float4 far = Min(Min(Max(x1, x2), Max(y1, y2)), Min(Max(z1, z2), Splat(limit)));
        Int4 enters = near <= far;
        Entry inner[4];
        int innerCount = 0;
        for (int k = 0; k < 4; ++k) {
            if (!enters[k] || !(w.layerBits[k] & bits)) continue;
            if (w.count[k] == 0) {
                inner[innerCount++] = {w.first[k], near[k]};
                continue;
            }
            float t = 0;
            for (uint32_t i = w.first[k]; i < w.first[k] + w.count[k]; ++i) {
                const Item& item = items_[i];
                // The layer test must come first: it alone stops an item put aside by Refit.
                // Enters sorts the two corners on each axis and would take that inverted box for a
                // huge one.
                if ((item.layerBit & bits) && Enters(item.lo, item.hi, ray, limit, t)) visit(item);
            }
        }
        // Farthest pushed first, so that the nearest is walked next and a first-hit query
        // narrows the limit early.
        for (int a = 1; a < innerCount; ++a)
            for (int b = a; b > 0 && inner[b - 1].t < inner[b].t; --b)
                std::swap(inner[b - 1], inner[b]);
        for (int k = 0; k < innerCount; ++k) stack[depth++] = inner[k];
    }
}

QueryIndex::Ray QueryIndex::MakeRay(const btVector3& origin, const btVector3& direction,
                                    float length) {
    // A zero component gets a huge inverse rather than an infinite one, so that a box face
    // through the origin gives 0 and not 0 * inf.
    auto inv = [](float v) { return 1.0f / (v == 0 ? 1e-30f : v); };
    Ray ray{origin,
            direction,
            {inv(direction.x()), inv(direction.y()), inv(direction.z())},
            {},
            length};
    ray.scaled = origin * ray.inverse;
    return ray;
}

bool QueryIndex::Raycast(const btVector3& origin, const btVector3& direction, float length,
                         int mask, Hit& hit) const {
    Ray ray = MakeRay(origin, direction, length);
    float limit = length;
    bool found = false;
    // A mask of -1 becomes all 32 bits.
    auto bits = static_cast<uint32_t>(mask);
    Walk(ray, bits, limit, [&](const Item& item) {
        float t;
        btVector3 n;
        // The strict comparison keeps the first item found when two are hit at the same distance.
        // hit is left as it was if nothing is found.
        if (!HitItem(item, ray, t, n) || t >= limit) return;
        limit = t;
        hit = {item.proxy, t, n};
        found = true;
    });
    return found;
}

void QueryIndex::RaycastAll(const btVector3& origin, const btVector3& direction, float length,
                            int mask, std::vector<Hit>& out) const {
    out.clear();
    Ray ray = MakeRay(origin, direction, length);
    // Never lowered, so hits behind the nearest one are reported too.
    float limit = length;
    auto bits = static_cast<uint32_t>(mask);
    Walk(ray, bits, limit, [&](const Item& item) {
        float t;
        btVector3 n;
        if (HitItem(item, ray, t, n)) out.push_back({item.proxy, t, n});
    });
    // The walk goes only roughly from near to far, so the hits still need sorting. Hits at equal
    // distance come in no fixed order.
    std::sort(out.begin(), out.end(),
              [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
}

template <class Visit>
void QueryIndex::WalkBox(const btVector3& lo, const btVector3& hi, uint32_t bits,
                         Visit&& visit) const {
    if (nodes_.empty()) return;
    // One entry is popped and at most two pushed per level, so the stack grows by one a level.
    uint32_t stack[MaxDepth + 1];
    int depth = 0;
    stack[depth++] = 0;
    while (depth > 0) {
        const Node& n = nodes_[stack[--depth]];
        if (!(n.layerBits & bits)) continue;
        if (n.lo.x() > hi.x() || n.hi.x() < lo.x() || n.lo.y() > hi.y() || n.hi.y() < lo.y() ||
            n.lo.z() > hi.z() || n.hi.z() < lo.z())
            continue;
        if (n.count == 0) {
            // Left goes on last and is walked first, so items are visited in rising index order.
            // Their own boxes are not tested here; that is left to the visitor.
            stack[depth++] = n.first + 1;
            stack[depth++] = n.first;
            continue;
        }
        for (uint32_t i = n.first; i < n.first + n.count; ++i)
            if (items_[i].layerBit & bits) visit(i);
    }
}

void QueryIndex::OverlapSphere(const btVector3& centre, float radius, int mask,
                               std::vector<ColliderProxy*>& out) const {
    out.clear();
    btVector3 reach(radius, radius, radius);
    WalkBox(centre - reach, centre + reach, static_cast<uint32_t>(mask), [&](uint32_t i) {
        if (Touches(items_[i], centre, radius)) out.push_back(items_[i].proxy);
    });
}

// The indices point into items_ and fit RaycastAmong only until Refresh next changes the version.
void QueryIndex::GatherInBox(const btVector3& lo, const btVector3& hi, int mask,
                             std::vector<uint32_t>& out) const {
    out.clear();
    WalkBox(lo, hi, static_cast<uint32_t>(mask), [&](uint32_t i) {
        const Item& item = items_[i];
        if (item.lo.x() <= hi.x() && item.hi.x() >= lo.x() && item.lo.y() <= hi.y() &&
            item.hi.y() >= lo.y() && item.lo.z() <= hi.z() && item.hi.z() >= lo.z())
            out.push_back(i);
    });
}

bool QueryIndex::RaycastAmong(const std::vector<uint32_t>& items, const btVector3& origin,
                              const btVector3& direction, float length, Hit& hit) const {
    // Plain scan over a gathered list, with the nearest-hit rule of Raycast. There is no layer
    // test, so the filtering done while gathering stands, and the indices must come from the
    // present version of items_.
    Ray ray = MakeRay(origin, direction, length);
    float limit = length;
    bool found = false;
    for (uint32_t i : items) {
        const Item& item = items_[i];
        float t;
        btVector3 n;
        if (!Enters(item.lo, item.hi, ray, limit, t) || !HitItem(item, ray, t, n) || t >= limit)
            continue;
        limit = t;
        hit = {item.proxy, t, n};
        found = true;
    }
    return found;
}

}  // namespace platform
