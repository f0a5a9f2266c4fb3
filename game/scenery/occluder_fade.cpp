/*
 * Fades the renderers that come between the eye and the subject. Each `LateUpdate` tests two
 * segments against every occluder's stored box and moves its alpha a step toward the faded or
 * solid value. `Apply` puts the blended copies on the renderer, and `Restore` puts the shared
 * materials back. The copies belong to the `Occluder` entry, so `Restore` has to run before an
 * entry is dropped.
 */
#include "game/scenery/occluder_fade.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace game {

using platform::Vector3;

namespace {
constexpr int kFramesBetweenMeasures = 30;
}  // namespace

// Narrows the part of the segment, from 0 to 1, that lies within the box on each axis in turn. If
// X allows 0.4 to 0.6 and Y allows 0.7 to 0.9, enter passes leave and the segment misses.
bool SegmentHitsBox(Vector3 a, Vector3 b, const platform::Bounds& box) {
    const Vector3 lo = box.min(), hi = box.max(), d = b - a;
    float enter = 0, leave = 1;
    const float start[3] = {a.x, a.y, a.z}, step[3] = {d.x, d.y, d.z};
    const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of sides would divide by about zero; it is either
        // between them all along or never.
        if (std::fabs(step[i]) < 1e-9f) {
            if (start[i] < low[i] || start[i] > high[i]) return false;
            continue;
        }
        float t0 = (low[i] - start[i]) / step[i], t1 = (high[i] - start[i]) / step[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

void OccluderFade::SetOccluders(const std::vector<platform::Renderer*>& renderers) {
    for (Occluder& o : occluders) Restore(o);
    occluders.clear();
    // Makes the next `LateUpdate` measure the new boxes before it tests them.
    framesToMeasure = 0;
    for (platform::Renderer* r : renderers) {
        if (!r) continue;
        Occluder o;
        o.renderer = r;
        occluders.push_back(std::move(o));
    }
}

void OccluderFade::LateUpdate() {
    if (occluders.empty()) return;
    if (--framesToMeasure <= 0) {
        framesToMeasure = kFramesBetweenMeasures;
        for (Occluder& o : occluders)
            if (o.renderer) o.box = o.renderer->bounds();
    }
    const bool watching = subject && eye;
    const Vector3 from = watching ? eye->position() : Vector3();
    // Feet and head: either one hidden is the character hidden.
    const Vector3 feet = watching ? subject->position() - Vector3(0, 0, 0.2f) : Vector3();
    const Vector3 head = feet - Vector3(0, 0, subjectHeight);
    // The share of the full alpha range covered this frame: 0.03 s at the default 0.15 is 0.2, so
    // alpha goes 1, 0.8, 0.6, 0.4 and stops at 0.3.
    const float step = fadeTime > 0 ? platform::Time::deltaTime() / fadeTime : 1;
    for (Occluder& o : occluders) {
        platform::Renderer* r = o.renderer.get();
        if (!r) continue;
        bool hides = false;
        // A renderer that is switched off hides nothing, so its alpha runs back to solid.
        if (watching && r->enabled() && r->gameObject()->activeInHierarchy())
            hides = SegmentHitsBox(feet, from, o.box) || SegmentHitsBox(head, from, o.box);
        const float goal = hides ? fadedAlpha : 1;
        const float alpha =
            o.alpha < goal ? std::min(goal, o.alpha + step) : std::max(goal, o.alpha - step);
        if (alpha == o.alpha) continue;
        o.alpha = alpha;
        if (alpha >= 1)
            Restore(o);
        else
            Apply(o);
    }
}

void OccluderFade::Apply(Occluder& o) {
    platform::Renderer* r = o.renderer.get();
    // The copies are made at the first fade and kept for later ones.
    if (o.faded.empty()) {
        for (platform::Material* m : r->sharedMaterials()) {
            o.shared.emplace_back(m);
            std::unique_ptr<platform::Material> copy =
                m ? m->Clone() : std::make_unique<platform::Material>();
            if (copy->shader == platform::ShaderKind::Lit)
                copy->shader = platform::ShaderKind::LitTransparent;
            else if (copy->shader == platform::ShaderKind::Unlit)
                copy->shader = platform::ShaderKind::Transparent;
            o.faded.push_back(std::move(copy));
        }
    }
    std::vector<platform::Material*> now;
    for (size_t i = 0; i < o.faded.size(); ++i) {
        platform::Material* copy = o.faded[i].get();
        platform::Color c = o.shared[i] ? o.shared[i]->color() : copy->color();
        // The fade multiplies the material's own alpha: 0.5 at a fade of 0.6 draws at 0.3.
        c.a *= o.alpha;
        copy->set_color(c);
        now.push_back(copy);
    }
    r->set_sharedMaterials(now);
}

void OccluderFade::Restore(Occluder& o) {
    o.alpha = 1;
    platform::Renderer* r = o.renderer.get();
    // Without copies the renderer was never switched, so it still has its shared materials.
    if (!r || o.faded.empty()) return;
    std::vector<platform::Material*> shared;
    for (const auto& m : o.shared) shared.push_back(m.get());
    r->set_sharedMaterials(shared);
}

void OccluderFade::OnDestroy() {
    for (Occluder& o : occluders) Restore(o);
    occluders.clear();
}

std::vector<float> OccluderFade::Alphas() const {
    std::vector<float> out;
    for (const Occluder& o : occluders) out.push_back(o.alpha);
    return out;
}

}  // namespace game
