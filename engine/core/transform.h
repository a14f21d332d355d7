#pragma once
// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are stored; world values are derived from the parents on demand.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  // World space
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  void SetEulerAngles(const Vec3& e);
  Vec3 lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  // Parent space
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& e);
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);

  Vec3 forward() const;  // rotation applied to +Z
  Vec3 right() const;    // +X
  Vec3 up() const;       // +Y
  void SetForward(const Vec3& f);  // turns so that forward points along f
  void SetUp(const Vec3& u);
  void SetRight(const Vec3& r);

  void LookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));
  void LookAt(const Transform& target, const Vec3& worldUp = Vec3(0, 1, 0));
  // Euler degrees about the object's own axes (Self) or the world axes.
  void Rotate(const Vec3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void Translate(const Vec3& translation, Space relativeTo = Space::Self);

  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const;  // rotation only
  Vec3 InverseTransformDirection(const Vec3& world) const;
  Vec3 TransformVector(const Vec3& local) const;  // rotation and scale
  Vec3 InverseTransformVector(const Vec3& world) const;
  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Hierarchy
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root() const;
  Transform* Find(std::string_view nameOrPath) const;  // a child by name, or "a/b"
  bool IsChildOf(const Transform& other) const;   // true for itself too
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  void DetachChildren();
  // Path of names from the root, "root/child/leaf".
  std::string HierarchyPath() const;

  // Bumped on every change of this transform's local values or its parent; lets other
  // systems (physics) see that game code moved an object.
  uint64_t changeCount() const { return changeCount_; }

  // Watching: while watched (calls may nest, one Unwatch per Watch), a change of this world pose
  // (its own set, an ancestor's, a reparenting) or of its object's layer puts it, once, on the
  // world's list of changed transforms (World::TakeChangedTransforms). Unwatching takes it off.
  void Watch();
  void Unwatch();
  bool watched() const { return watchers_ > 0; }

 private:
  friend class GameObject;
  friend class World;
  friend class GameObjectLayer;
  void Touch();
  void NoteMoved();    // this pose and those below it changed: list the watched ones
  void NoteChanged();  // onto the world's list, once
  uint32_t WatchedHere() const { return (watchers_ > 0 ? 1u : 0u) + watchedBelow_; }
  void AttachChild(Transform* child, int index = -1);
  void DetachFromParent();

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeCount_ = 0;
  uint32_t watchers_ = 0;
  uint32_t watchedBelow_ = 0;  // watched transforms among the descendants: where NoteMoved goes
  bool listed_ = false;        // on the world's list of changed transforms
};

}  // namespace engine
