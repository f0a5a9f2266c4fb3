#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/debug.h"
#include "platform/core/enum_names.h"
#include "platform/core/random.h"
#include "platform/math/vector3.h"

namespace platform {
class Transform;
}

namespace game {

// Headings on the ground: 0 along +Y, growing counter-clockwise (toward −X), in degrees.
class Utility {
public:
    static float GetAngleBetweenPos(platform::Vector2 pos1, platform::Vector2 pos2);
    static float GetAngleOfVelocity(platform::Vector2 v);
    // Unsigned difference of the two headings, folded into [0, 180].
    static float GetAngleBetweenVectors(platform::Vector2 v1, platform::Vector2 v2);
    static platform::Vector2 GetForceVector(platform::Vector2 origin, platform::Vector2 des);
    static platform::Vector2 GetForceVector(const platform::Transform* origin,
                                            const platform::Transform* des);

    // Launch speed along the launch frame (Y up, Z forward) to reach target under gravity g.
    static platform::Vector3 LaunchVector(platform::Vector3 startPos, platform::Vector3 targetPos,
                                          float initialAngle, float g);

    // An element drawn uniformly, or null when there is none.
    template <class T>
    static const T* GetRandomItem(const std::vector<T>& items) {
        if (items.empty()) return nullptr;
        return &items[static_cast<size_t>(
            platform::Random::Range(0, static_cast<int>(items.size())))];
    }

    template <platform::NamedEnum E>
    static int GetEnumLength() {
        return platform::EnumCount<E>();
    }

    // A random declared value at an index in [from, to) (to = -1: all of them) that is not
    // excluded. With nothing left to pick it logs and returns the value at `from` instead of
    // looping for ever.
    template <platform::NamedEnum E>
    static E GetRandomEnum(int from = 0, int to = -1,
                           const std::vector<E>* exceptValues = nullptr) {
        const auto& items = platform::EnumNames<E>::items;
        int count = platform::EnumCount<E>();
        if (to == -1 || to > count) to = count;
        from = from < 0 ? 0 : from;
        std::vector<E> allowed;
        for (int i = from; i < to; ++i) {
            E value = static_cast<E>(items[i].value);
            bool excluded = false;
            if (exceptValues)
                for (E x : *exceptValues) excluded = excluded || x == value;
            if (!excluded) allowed.push_back(value);
        }
        if (allowed.empty()) {
            platform::Debug::LogError("GetRandomEnum: every value is excluded");
            return static_cast<E>(items[from < count ? from : 0].value);
        }
        return *GetRandomItem(allowed);
    }

    static bool SaveFileToLocal(const std::vector<uint8_t>& data, const std::string& name);
    // Files directly inside the folder whose extension contains the given text.
    static int DirCount(const std::string& folder, const std::string& fileExtension);
};

}  // namespace game
