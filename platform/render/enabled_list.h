#pragma once
#include <algorithm>
#include <vector>

namespace platform {

// The enabled instances of one type, in enabling order, for systems that step them.
template <class T>
struct EnabledList {
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
    static void Add(T* t) {
        if (std::find(items().begin(), items().end(), t) == items().end()) items().push_back(t);
    }
    static void Remove(T* t) { std::erase(items(), t); }
};

}  // namespace platform
