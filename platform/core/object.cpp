#include "platform/core/object.h"

#include <vector>

namespace platform {

namespace {

// Generation per slot; odd while a slot is taken, so a freed slot never matches a stale handle.
struct HandleTable {
    std::vector<uint32_t> generations{0};
    std::vector<uint32_t> freeSlots;

    ObjectHandle Acquire() {
        uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(generations.size());
            generations.push_back(0);
        }
        return {slot, ++generations[slot]};
    }
    void Release(ObjectHandle h) {
        ++generations[h.slot];
        freeSlots.push_back(h.slot);
    }
};

// Never destroyed: objects still alive when the program exits release their handles from
// other static destructors, in whatever order those run.
HandleTable& Table() {
    static HandleTable& table = *new HandleTable;
    return table;
}

}  // namespace

bool ObjectHandle::Alive() const {
    const auto& g = Table().generations;
    return generation != 0 && slot < g.size() && g[slot] == generation;
}

Object::Object() : handle_(Table().Acquire()) {}

Object::~Object() {
    Table().Release(handle_);
}

}  // namespace platform
