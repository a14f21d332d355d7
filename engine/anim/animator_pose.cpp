// The Animator's pose: sampling and blending the layers, writing the bone objects, the
// look-at turn of the IK pass, and finding the bones.
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"

namespace engine {

// Fills out with the state's motion at p.time. An unknown state leaves the freshly reset pose.
// clipPose_ and accumulator_ are scratch shared by all calls, so out must be a different pose.
void Animator::SampleMotion(int layer, const Playback& p, Pose& out) {
  const size_t n = built_->bones.size();
  out.Reset(n);
  const AnimatorState* s = StateOf(layer, p.state);
  if (!s) return;
  Weights w;
  MotionWeights(s->motion, 1, w);
  // A single clip needs no averaging, so it is sampled straight into out and its weight is not
  // looked at.
  if (w.size() == 1) {
    built_->clips[w[0].first].Sample(p.time, out);
    return;
  }
  accumulator_.Reset(n);
  for (auto& [clip, weight] : w) {
    clipPose_.Reset(n);
    built_->clips[clip].Sample(p.time, clipPose_);
    accumulator_.Add(clipPose_, weight);
  }
  accumulator_.Finish(out);
}

// Stacks the layers into pose_ from layer 0 upwards, so each layer works on the result of those
// below it. The result is relative to the bind pose, which WritePose adds.
void Animator::BuildPose() {
  const size_t n = built_->bones.size();
  pose_.Reset(n);
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const LayerState& L = layers_[l];
    const AnimatorLayer& def = built_->layers[l];
    // The base layer counts in full whatever its weight says.
    float w = l == 0 ? 1.0f : L.weight;
    if (w <= 0) continue;
    SampleMotion(l, L.current, layerPose_);
    if (L.next.state >= 0) {
      SampleMotion(l, L.next, nextPose_);
      // 0.1 s into a 0.4 s fade gives 0.25 of the next state. A zero duration goes straight to 1
      // and avoids the division.
      layerPose_.BlendToward(nextPose_, L.duration > 0 ? math::Clamp01(L.elapsed / L.duration) : 1.0f);
    }
    for (size_t b = 0; b < n; ++b) {
      if (!def.mask[b]) continue;
      if (def.blending == AnimatorLayerBlending::Additive) {
        // The slerp from identity scales the turn before it is added: a 30 degree turn at weight
        // 0.5 adds 15 degrees.
        pose_.rotation[b] = pose_.rotation[b] * math::Slerp(math::Identity(), layerPose_.rotation[b], w);
        pose_.offset[b] += layerPose_.offset[b] * w;
      } else {
        // An override at weight 0.25 keeps three quarters of what the lower layers gave.
        pose_.rotation[b] = math::Slerp(pose_.rotation[b], layerPose_.rotation[b], w);
        pose_.offset[b] = math::Lerp(pose_.offset[b], layerPose_.offset[b], w);
      }
    }
  }
}

// Depth-first search below root, which is not tested itself. The first match wins, so one deep
// under an early child beats a later direct child.
static Transform* FindDescendant(Transform* root, std::string_view name) {
  for (Transform* child : root->children()) {
    if (child->gameObject()->name == name) return child;
    if (Transform* t = FindDescendant(child, name)) return t;
  }
  return nullptr;
}

// Looks up a bone object by name and caches the answer, misses included, so a bone added later is
// not noticed until Rebind.
Animator::Binding& Animator::Bind(const std::string& boneName) {
  Binding& b = bindings_[boneName];
  // Search once, and again when the bone object found earlier is gone.
  if (!b.searched || (b.found && !b.transform)) {
    b.searched = true;
    Transform* t = FindDescendant(transform(), boneName);
    b.transform = t;
    b.found = t != nullptr;
    if (t) {
      // The local pose at the moment of finding becomes the bind pose, so it must be read before
      // WritePose changes the bone.
      b.bindRotation = t->localRotation();
      b.bindPosition = t->localPosition();
    }
  }
  return b;
}

void Animator::WritePose() {
  // Undo last update's look-at first, so that it does not pile up on bones no clip keys.
  for (auto& [ref, local] : ikRestore_)
    if (Transform* t = ref.get()) t->SetLocalRotation(local);
  ikRestore_.clear();
  for (size_t i = 0; i < built_->bones.size(); ++i) {
    Binding& b = Bind(built_->bones[i]);
    Transform* t = b.transform.get();
    if (!t) continue;
    Quat r = b.bindRotation * pose_.rotation[i];
    if (t->localRotation() != r) t->SetLocalRotation(r);
    // Bones without position keys keep whatever local position they have.
    if (built_->positionKeyed[i]) {
      Vec3 p = b.bindPosition + pose_.offset[i];
      if (t->localPosition() != p) t->SetLocalPosition(p);
    }
  }
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
  std::string_view name = HumanBoneName(bone);
  if (name.empty()) return nullptr;
  return Bind(std::string(name)).transform.get();
}

// The next Bind searches again and takes the pose the bones hold then as their bind pose.
void Animator::Rebind() {
  bindings_.clear();
}

void Animator::SetLookAtPosition(const Vec3& worldPosition) { lookAt_.position = worldPosition; }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight,
                               float clampWeight) {
  lookAt_.weight = math::Clamp01(weight);
  lookAt_.body = math::Clamp01(bodyWeight);
  lookAt_.head = math::Clamp01(headWeight);
  lookAt_.eyes = math::Clamp01(eyesWeight);
  lookAt_.clamp = math::Clamp01(clampWeight);
}

// Turns the bones on top of their current rotation, so it belongs after WritePose, which restores
// the rotations saved here on its next run.
void Animator::ApplyLookAt() {
  if (lookAt_.weight <= 0) return;
  Transform* chest = GetBoneTransform(HumanBodyBones::Chest);
  if (!chest) chest = GetBoneTransform(HumanBodyBones::Spine);
  Transform* head = GetBoneTransform(HumanBodyBones::Head);
  // A clamp of 0 allows the full 180 degrees, 0.5 allows 90, and 1 allows no turn.
  const float maxAngle = 180.0f * (1.0f - lookAt_.clamp);
  // The chest takes its share first; the head then turns the rest of the way.
  std::pair<Transform*, float> parts[] = {{chest, lookAt_.weight * lookAt_.body},
                                          {head, lookAt_.weight * lookAt_.head}};
  for (auto& [bone, w] : parts) {
    if (!bone || w <= 0) continue;
    Vec3 to = math::Normalized(lookAt_.position - bone->position());
    // A target exactly at the bone gives no direction to turn to.
    if (to == Vec3(0.0f)) continue;
    Quat turn = math::FromToRotation(bone->forward(), to);
    turn = math::RotateTowards(math::Identity(), turn, maxAngle);
    ikRestore_.emplace_back(bone, bone->localRotation());
    // The turn is in world space, hence on the left. At w 0.5 a 60 degree turn becomes 30.
    bone->SetRotation(math::Slerp(math::Identity(), turn, w) * bone->rotation());
  }
}

}  // namespace engine
