/*
 * Offers stateless helpers for plane headings, ballistic launch vectors and local files. The angle
 * between vectors is built on the heading between points, and the Transform overload of
 * GetForceVector on the Vector2 one.
 */
#include "game/util/utility.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/core/application.h"
#include "platform/core/transform.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"

namespace game {

using platform::Mathf;
using platform::Vector2;
using platform::Vector3;

float Utility::GetAngleBetweenPos(Vector2 pos1, Vector2 pos2) {
    float dx = pos2.x - pos1.x, dy = pos2.y - pos1.y;
    // atan covers only half a turn, so a negative dy adds 180 below. From the origin, (1, 1) gives
    // -45 and (1, -1) gives 225; results run from -90 up to 270. The points must differ, since 0/0
    // yields NaN.
    float heading = std::atan(dx / dy) * (-180.0f / Mathf::PI);
    return dy >= 0 ? heading : heading + 180.0f;
}

float Utility::GetAngleOfVelocity(Vector2 v) {
    if (v.y == 0) return v.x > 0 ? 0.0f : 180.0f;
    float heading = std::atan(v.x / v.y) * (-180.0f / Mathf::PI);
    return v.y > 0 ? heading : heading + 180.0f;
}

float Utility::GetAngleBetweenVectors(Vector2 v1, Vector2 v2) {
    float d = std::fabs(GetAngleBetweenPos({0, 0}, v1) - GetAngleBetweenPos({0, 0}, v2));
    // Headings of -80 and 260 differ by 340 as numbers but by only 20 as directions, hence the
    // fold.
    return d > 180.0f ? 360.0f - d : d;
}

Vector2 Utility::GetForceVector(Vector2 origin, Vector2 des) {
    return (des - origin).normalized();
}

Vector2 Utility::GetForceVector(const platform::Transform* origin, const platform::Transform* des) {
    if (!origin || !des) return {0, 0};
    return GetForceVector(Vector2(origin->position()), Vector2(des->position()));
}

Vector3 Utility::LaunchVector(Vector3 startPos, Vector3 targetPos, float initialAngle, float g) {
    float theta = initialAngle * Mathf::Deg2Rad;
    Vector3 flatStart{startPos.x, 0, startPos.z}, flatTarget{targetPos.x, 0, targetPos.z};
    float d = Vector3::Distance(flatStart, flatTarget);
    float h = startPos.y - targetPos.y;
    // Solves the flight parabola for speed. At 45 degrees on level ground with d = 10 and g = 10
    // this is sqrt(500 / 10) / 0.707, or 10. The target must lie below the straight launch line,
    // or the root has no real value.
    float v = std::sqrt(0.5f * g * d * d / (h + d * std::tan(theta))) / std::cos(theta);
    return {0, v * std::sin(theta), v * std::cos(theta)};
}

bool Utility::SaveFileToLocal(const std::vector<uint8_t>& data, const std::string& name) {
    std::string path = platform::Application::persistentDataPath + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    // A stream that failed to open also fails the write, so this one test covers both.
    if (!out) {
        platform::Debug::LogError("Cannot write " + path);
        return false;
    }
    return true;
}

int Utility::DirCount(const std::string& folder, const std::string& fileExtension) {
    // With an error code a missing folder does not throw; the loop sees no entries and the count
    // is 0.
    std::error_code ec;
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) &&
            entry.path().extension().string().find(fileExtension) != std::string::npos)
            ++count;
    return count;
}

}  // namespace game
