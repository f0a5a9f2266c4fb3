#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

struct ColliderProxy;

// The colliders as queries see them: exact boxes, spheres and capsules in a bounding-volume
// tree, rebuilt from the Bullet objects when one of them moved, changed, came or went. Rays
// and sphere overlaps run on it rather than through Bullet's broadphase and convex casts,
// which cost several times the budget of a frame of vision rays.
class QueryIndex {
public:
    struct Hit {
        ColliderProxy* proxy = nullptr;
        float distance = 0;
        btVector3 normal;
    };

    // A collider came or went: the tree is built again.
    void MarkChanged() { changed_ = true; }
    // A collider moved or was edited: the tree keeps its shape and its boxes are refitted,
    // up to a number of times before it is built again, as refitted boxes grow loose.
    void MarkMoved() { moved_ = true; }
    void Refresh(const std::vector<std::unique_ptr<ColliderProxy>>& colliders);

    // `direction` is a unit vector; shapes that contain the origin are not hit.
    bool Raycast(const btVector3& origin, const btVector3& direction, float length, int mask,
                 Hit& hit) const;
    // Every hit, nearest first.
    void RaycastAll(const btVector3& origin, const btVector3& direction, float length, int mask,
                    std::vector<Hit>& out) const;
    // Shapes touching or inside the sphere, in tree order.
    void OverlapSphere(const btVector3& centre, float radius, int mask,
                       std::vector<ColliderProxy*>& out) const;
    // The shapes whose bounds meet the box, as indices for RaycastAmong: every shape that a
    // segment inside the box can hit.
    void GatherInBox(const btVector3& lo, const btVector3& hi, int mask,
                     std::vector<uint32_t>& out) const;
    // Raycast against gathered shapes alone; right while `version` is unchanged.
    bool RaycastAmong(const std::vector<uint32_t>& items, const btVector3& origin,
                      const btVector3& direction, float length, Hit& hit) const;
    // Changes whenever the shapes are built or refitted, so that gathered indices go stale.
    uint64_t version() const { return version_; }

private:
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    struct Item {
        btVector3 lo, hi;   // bounds
        btVector3 centre;   // box and sphere centre; capsule end A
        btVector3 end;      // capsule end B
        btMatrix3x3 basis;  // box orientation
        btVector3 half;     // box half extents
        float radius = 0;   // sphere and capsule
        uint32_t layerBit = 0;
        Kind kind = Kind::Box;
        ColliderProxy* proxy = nullptr;
    };
    struct Node {
        btVector3 lo, hi;
        uint32_t first = 0;      // first item of a leaf, or the left child (the right one follows)
        uint32_t count = 0;      // items of a leaf; 0 for an inner node
        uint32_t layerBits = 0;  // layers of the items below, to skip a branch a mask excludes
    };
    // Four children tested at once: rays walk these, built from the binary tree.
    struct Wide {
        alignas(16) float lox[4], loy[4], loz[4], hix[4], hiy[4], hiz[4];
        uint32_t layerBits[4];  // 0 for an empty slot
        uint32_t first[4];      // the child's wide node, or its first item
        uint32_t count[4];      // items of a leaf child; 0 for an inner one
    };
    struct Ray {
        btVector3 origin, direction, inverse;
        btVector3 scaled;  // origin * inverse
        float length;
    };
    static Ray MakeRay(const btVector3& origin, const btVector3& direction, float length);

    static bool MakeItem(const ColliderProxy& p, Item& out);
    void Split(uint32_t node, uint32_t first, uint32_t count, int depth);
    // How many of the items from `first` go to the left child (after reordering them).
    uint32_t SplitByLayer(uint32_t first, uint32_t count);
    uint32_t SplitPoint(uint32_t first, uint32_t count, const btVector3& clo, const btVector3& chi,
                        int depth);
    static bool Enters(const btVector3& lo, const btVector3& hi, const Ray& ray, float limit,
                       float& t);
    static bool HitItem(const Item& item, const Ray& ray, float& t, btVector3& normal);
    static bool Touches(const Item& item, const btVector3& centre, float radius);
    template <class Visit>
    void Walk(const Ray& ray, uint32_t bits, float& limit, Visit&& visit) const;
    // Every item of the mask in a leaf whose box meets [lo, hi].
    template <class Visit>
    void WalkBox(const btVector3& lo, const btVector3& hi, uint32_t bits, Visit&& visit) const;

    void Build(const std::vector<std::unique_ptr<ColliderProxy>>& colliders);
    void Refit();
    uint32_t Widen(uint32_t node);

    std::vector<Item> items_;
    std::vector<Node> nodes_;
    std::vector<Wide> wide_;
    bool changed_ = true, moved_ = false;
    int refits_ = 0;
    uint64_t version_ = 0;
};

}  // namespace platform
