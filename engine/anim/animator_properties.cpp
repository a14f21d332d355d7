// The Animator's keyed properties (numbers on components: UI rects, image colours) and the
// clip a timeline plays over the controller.
#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

// Writing a field needs a context even when the field is a plain number. A reference met on the
// way becomes null, so the rest of the value can still be turned into Json.
struct NoRefsWrite : WriteContext {
  Json RefFor(const Object*) override { return nullptr; }
};
// A field that asks for a reference while being read back throws here, and WriteProperties turns
// that into a warning.
struct NoRefsRead : ReadContext {
  Object* Resolve(const Json&) override { throw FieldError("a keyed property holds no reference"); }
};

// Leaves out field and element, so tracks on one component share one search: "Top|RectTransform"
// serves both anchoredPosition.x and anchoredPosition.y.
std::string TargetKey(const PropertyTrack& t) { return t.path + "|" + t.component; }

bool SameTarget(const PropertyTrack& a, const PropertyTrack& b) {
  return a.path == b.path && a.component == b.component && a.field == b.field && a.element == b.element;
}

}  // namespace

void Animator::SetOverrideClip(std::shared_ptr<const AnimatorController> source, int clip, double normalizedTime,
                               float weight) {
  // Checking the index here lets ApplyOverride index the source's clips without a test of its own.
  if (!source || clip < 0 || clip >= static_cast<int>(source->clips.size())) {
    override_ = {};
    return;
  }
  override_ = {std::move(source), clip, normalizedTime, math::Clamp01(weight)};
}

void Animator::CollectProperties(const AnimationClip& clip, double normalizedTime, float weight) {
  if (weight <= 0 || clip.properties.empty()) return;
  float t = clip.LocalTime(normalizedTime);
  // Only the track's address is stored, so the clip has to outlive the WriteProperties call that
  // uses the list.
  for (const PropertyTrack& track : clip.properties) properties_.push_back({&track, track.Sample(t), weight});
}

void Animator::CollectLayerProperties() {
  properties_.clear();
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const LayerState& L = layers_[l];
    float w = l == 0 ? 1.0f : L.weight;
    if (w <= 0) continue;
    // With 0.1 s elapsed of a 0.4 s fade, toNext is 0.25 and the current state keeps 0.75. A
    // duration of 0 counts as fully crossed, which also avoids dividing by it.
    float toNext = L.next.state < 0 ? 0.0f : (L.duration > 0 ? math::Clamp01(L.elapsed / L.duration) : 1.0f);
    std::pair<const Playback*, float> parts[] = {{&L.current, 1.0f - toNext}, {&L.next, toNext}};
    for (auto& [p, share] : parts) {
      const AnimatorState* s = StateOf(l, p->state);
      if (!s || share <= 0) continue;
      Weights clips;
      MotionWeights(s->motion, 1, clips);
      // The three weights multiply: layer 0.5, share 0.25 and clip 0.4 give 0.05. Several layers
      // together may exceed 1, which is why WriteProperties divides by the sum.
      for (auto& [clip, cw] : clips) CollectProperties(built_->clips[clip], p->time, w * share * cw);
    }
  }
}

Component* Animator::PropertyComponent(const PropertyTrack& track) {
  PropertyTarget& target = propertyTargets_[TargetKey(track)];
  // Search once, and again when the component found earlier is gone.
  if (!target.searched || (target.found && !target.component)) {
    target.searched = true;
    Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
    Component* c = t ? TypeRegistry::Get().FindComponent(*t->gameObject(), track.component) : nullptr;
    target.component = Ref<Component>(c);
    // A miss is remembered as well: it is not searched again while the entry stays in the map.
    target.found = c != nullptr;
    if (!c) WarnOnce("keyed property on '" + track.path + "' finds no " + track.component);
  }
  return target.component.get();
}

// Weighted mean of the values collected for each property; with blendFromCurrent, the field's
// present value takes the rest of the weight (a timeline's clip over what the controller wrote).
void Animator::WriteProperties(bool blendFromCurrent) {
  NoRefsWrite wctx;
  NoRefsRead rctx;
  for (size_t i = 0; i < properties_.size(); ++i) {
    // Each property is handled at its first entry in the list, which gathers the later entries for
    // the same target; those are then skipped.
    const PropertyTrack& track = *properties_[i].track;
    bool first = true;
    for (size_t k = 0; k < i && first; ++k) first = !SameTarget(*properties_[k].track, track);
    if (!first) continue;
    float sum = 0, weights = 0;
    for (size_t k = i; k < properties_.size(); ++k)
      if (SameTarget(*properties_[k].track, track)) {
        // Values 10 at weight 0.75 and 20 at 0.25 sum to 12.5 with weights 1, so 12.5 is written.
        sum += properties_[k].value * properties_[k].weight;
        weights += properties_[k].weight;
      }
    if (weights <= 0) continue;
    Component* comp = PropertyComponent(track);
    if (!comp) continue;
    const TypeInfo* type = TypeRegistry::Get().TypeOf(*comp);
    const FieldInfo* field = type ? type->FindField(track.field) : nullptr;
    if (!field) continue;
    void* self = static_cast<void*>(comp);
    Json j = field->write(self, wctx);
    // The slot refers into j, so one element changes and the whole field is read back with its
    // other elements as they were.
    Json& slot = track.element < 0 ? j : j[static_cast<size_t>(track.element)];
    if (!slot.is_number()) continue;
    float value = sum / weights;
    // A present value of 10 and a clip value of 30 at weight 0.25 give 15.
    if (blendFromCurrent && weights < 1) value = math::Lerp(slot.get<float>(), sum / weights, weights);
    if (slot.get<float>() == value) continue;
    slot = value;
    try {
      field->read(self, j, rctx);
    } catch (const std::exception& e) {
      WarnOnce("keyed property " + track.component + "." + track.field + ": " + e.what());
    }
  }
}

void Animator::ApplyOverride() {
  if (!override_.source) return;
  std::shared_ptr<const AnimatorController> source = override_.source;  // kept while in use
  const AnimationClip& clip = source->clips[static_cast<size_t>(override_.clip)];
  const float w = override_.weight;
  // Without a controller the blend starts from the bind pose. Starting from the present pose would
  // creep: at weight 0.5, repeated updates would go half way, then three quarters, and so on.
  const bool controlled = built_ != nullptr;
  Pose pose;
  pose.Reset(source->bones.size());
  clip.Sample(override_.time, pose);
  for (const BoneTrack& track : clip.tracks) {
    auto i = static_cast<size_t>(track.bone);
    Binding& b = Bind(source->bones[i]);
    Transform* t = b.transform.get();
    if (!t) continue;
    if (!track.rotation.empty()) {
      // Sampled rotations and offsets are relative to the bind pose, so they are applied on top of
      // it.
      Quat keyed = b.bindRotation * pose.rotation[i];
      Quat from = controlled ? t->localRotation() : b.bindRotation;
      Quat r = w >= 1 ? keyed : math::Slerp(from, keyed, w);
      if (t->localRotation() != r) t->SetLocalRotation(r);
    }
    if (!track.position.empty()) {
      Vec3 keyed = b.bindPosition + pose.offset[i];
      Vec3 from = controlled ? t->localPosition() : b.bindPosition;
      Vec3 p = math::Lerp(from, keyed, w);
      if (t->localPosition() != p) t->SetLocalPosition(p);
    }
  }
  // Drops what the layers collected, so the clip's weight is not averaged with theirs and blends
  // over the field's present value instead.
  properties_.clear();
  CollectProperties(clip, override_.time, w);
  WriteProperties(true);
}

}  // namespace engine
