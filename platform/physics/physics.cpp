/*
 * Holds the world-wide physics settings as module state and forwards scene queries to
 * PhysicsWorld. Gravity, the ignore matrix and a loaded flag live here, while the layer names live
 * in Layers. LoadSettings reads the JSON, ApplySettings sets names first and ignored pairs second,
 * and a matrix change is passed on to an existing world so that it can filter its pairs again.
 * RayFan gathers colliders in Aim and its Raycast tests them while they are still current, so Aim
 * has to be called first.
 */
#include "platform/physics/physics.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/core/debug.h"
#include "platform/core/file_reader.h"
#include "platform/core/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/resources.h"

namespace platform {

namespace {

constexpr Vector3 kGravity{0, 0, 9.81f};
constexpr Vector2 kGravity2D{0, -9.81f};
Vector3 gravity3D = kGravity;
Vector2 gravityFlat = kGravity2D;
bool settingsLoaded = false;

// Bit l of entry k: layers k and l never meet.
std::array<uint32_t, Layers::Count>& Ignored() {
    // Kept symmetric: bit l of entry k equals bit k of entry l. All zeros means that every pair
    // collides.
    static std::array<uint32_t, Layers::Count> bits{};
    return bits;
}

bool ValidLayer(int l) {
    return l >= 0 && l < Layers::Count;
}

void MatrixChanged() {
    // Without a world there are no pairs to filter again. The PhysicsWorld constructor loads the
    // settings itself, so calling Get unconditionally would recurse.
    if (PhysicsWorld::Exists()) PhysicsWorld::Get().RefilterAll();
}

// Applies one file's contents; returns false (after a message naming the place) on the first
// problem that makes the file unusable, and skips single bad entries with a message.
bool ApplySettings(const std::string& path, const nlohmann::json& doc) {
    auto fail = [&](const std::string& where, const std::string& what) {
        Debug::LogError(path + ": " + where + ": " + what);
    };
    if (!doc.is_object()) {
        fail("top level", "expected an object");
        return false;
    }
    const nlohmann::json* layers = doc.contains("layers") ? &doc["layers"] : nullptr;
    if (!layers || !layers->is_array()) {
        fail("\"layers\"", "expected an array of {\"index\", \"name\"}");
        return false;
    }
    // Both early returns come before this point. From here the old names and pairs are gone, so a
    // file replaces them and does not add to them.
    Layers::ResetToDefaults();
    Ignored().fill(0);
    for (size_t i = 0; i < layers->size(); ++i) {
        const nlohmann::json& e = (*layers)[i];
        std::string where = "layers[" + std::to_string(i) + "]";
        if (!e.is_object() || !e.contains("index") || !e["index"].is_number_integer() ||
            !e.contains("name") || !e["name"].is_string()) {
            fail(where, "needs an integer \"index\" and a string \"name\"; skipped");
            continue;
        }
        // Read as 64 bits so that a huge value fails the range check and does not wrap into it:
        // cut to 32 bits, 4294967299 would become layer 3.
        auto index = e["index"].get<int64_t>();
        if (index < 0 || index >= Layers::Count) {
            fail(where, "index " + std::to_string(index) + " is not 0 to 31; skipped");
            continue;
        }
        Layers::SetName(static_cast<int>(index), e["name"].get<std::string>());
    }
    if (doc.contains("ignoreCollisions")) {
        const nlohmann::json& pairs = doc["ignoreCollisions"];
        for (size_t i = 0; pairs.is_array() && i < pairs.size(); ++i) {
            const nlohmann::json& e = pairs[i];
            std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
            if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_string()) {
                fail(where, "expected two layer names; skipped");
                continue;
            }
            // Pairs are given by name, so this loop has to run after the names are set.
            int a = Layers::NameToLayer(e[0].get<std::string>());
            int b = Layers::NameToLayer(e[1].get<std::string>());
            if (a < 0 || b < 0) {
                fail(where, "names a layer that does not exist; skipped");
                continue;
            }
            Physics::IgnoreLayerCollision(a, b, true);
        }
        if (!pairs.is_array()) fail("\"ignoreCollisions\"", "expected an array; ignored");
    }
    return true;
}

}  // namespace

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody.get()) return rb->transform();
    if (Collider* c = collider.get()) return c->transform();
    return nullptr;
}

Vector3 Physics::gravity() {
    return gravity3D;
}

void Physics::set_gravity(Vector3 g) {
    // PrepareBody reads this at each step for bodies with useGravity, so a change acts from the
    // next step on. It does not wake a sleeping body.
    gravity3D = g;
}

Vector2 Physics::gravity2D() {
    return gravityFlat;
}

void Physics::set_gravity2D(Vector2 g) {
    gravityFlat = g;
}

void RayFan::Aim(Vector3 origin, float radius, LayerMask layerMask) {
    // Bounds takes a full size: a radius of 5 gives a box 10 wide that reaches 5 from the origin
    // along each axis and so holds the whole sphere.
    Aim(origin, Bounds(origin, Vector3::one() * (2 * radius)), layerMask);
}

void RayFan::Aim(Vector3 origin, const Bounds& region, LayerMask layerMask) {
    origin_ = origin;
    region_ = region;
    mask_ = layerMask;
    // The version belongs to the indices in near_; RaycastAmong compares it to learn whether they
    // still name the same shapes.
    version_ = PhysicsWorld::Get().GatherInBox(region, layerMask, near_);
}

bool RayFan::Raycast(Vector3 direction, RaycastHit& hit, float maxDistance) const {
    // A segment lies in a box when both its ends do.
    const Vector3 end = origin_ + direction.normalized() * maxDistance;
    if (!region_.Contains(origin_) || !region_.Contains(end))
        return Physics::Raycast(origin_, direction, hit, maxDistance, mask_);
    return PhysicsWorld::Get().RaycastAmong(near_, version_, origin_, direction, maxDistance, mask_,
                                            &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, hits);
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance,
                                            LayerMask layerMask) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask) {
    std::vector<Collider*> found;
    PhysicsWorld::Get().OverlapSphere(position, radius, layerMask, found);
    return found;
}

void Physics::SyncTransforms() {
    PhysicsWorld::Get().SyncNow();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    auto& bits = Ignored();
    // Each layer's bit goes into the other's entry: for layers 3 and 5, entry 3 gets 32 and entry
    // 5 gets 8. With equal layers both writes hit the same bit.
    uint32_t a = 1u << layer2, b = 1u << layer1;
    uint32_t before = bits[static_cast<size_t>(layer1)];
    bits[static_cast<size_t>(layer1)] = ignore ? before | a : before & ~a;
    uint32_t& other = bits[static_cast<size_t>(layer2)];
    other = ignore ? other | b : other & ~b;
    if (bits[static_cast<size_t>(layer1)] != before) MatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (Ignored()[static_cast<size_t>(layer1)] >> layer2 & 1u) != 0;
}

int Physics::CollisionMaskOf(int layer) {
    if (!ValidLayer(layer)) return 0;
    // With nothing ignored this is -1, all layers; with only layer 5 ignored it is -33. An invalid
    // layer meets nothing and gives 0.
    return static_cast<int>(~Ignored()[static_cast<size_t>(layer)]);
}

bool Physics::LoadSettings(const std::string& path) {
    // Set before reading, so EnsureSettingsLoaded does not try a bad file again at each call, nor
    // replace settings loaded from another path.
    settingsLoaded = true;
    nlohmann::json doc;
    std::string error;
    bool ok = false;
    if (!FileReader::ReadJson(path, doc, error))
        Debug::LogError(path + ": " + error + "; using the built-in layers");
    else
        ok = ApplySettings(path, doc);
    if (!ok) {
        Layers::ResetToDefaults();
        Ignored().fill(0);
    }
    // Clearing the matrix bypasses IgnoreLayerCollision, so the world is told here, on success and
    // failure alike.
    MatrixChanged();
    return ok;
}

void Physics::EnsureSettingsLoaded() {
    if (!settingsLoaded) LoadSettings(DefaultSettingsPath());
}

void Physics::Reset() {
    set_gravity(kGravity);
    set_gravity2D(kGravity2D);
    LoadSettings(DefaultSettingsPath());
}

std::string Physics::DefaultSettingsPath() {
    return Resources::FindFile("settings/physics.json");
}

}  // namespace platform
