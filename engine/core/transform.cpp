/*
 * Stores each transform's pose relative to its parent and derives world values by walking up the
 * parent chain, so nothing below has to be updated when a parent moves. World setters convert into
 * parent space and store the result. Pose changes end in Touch, which bumps changeCount_ and
 * passes the news down only along branches that hold watched transforms, putting these on the
 * world's list. watchedBelow_ steers that walk, so attaching, detaching, Watch and Unwatch must
 * keep it exact in every ancestor.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/checks.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

void Transform::Touch() {
  ++changeCount_;
  if (watchers_ || watchedBelow_) NoteMoved();
}

void Transform::NoteMoved() {
  if (watchers_) NoteChanged();
  if (watchedBelow_)
    for (Transform* c : children_)
      if (c->watchers_ || c->watchedBelow_) c->NoteMoved();
}

void Transform::NoteChanged() {
  // Already waiting on the list: several moves before it is taken give one entry.
  if (listed_) return;
  listed_ = true;
  gameObject()->world().changedTransforms_.push_back(this);
}

void Transform::Watch() {
  // Only the first Watch counts upward: watched twice, this still adds 1 to each ancestor.
  if (watchers_++ > 0) return;
  for (Transform* p = parent_; p; p = p->parent_) ++p->watchedBelow_;
}

void Transform::Unwatch() {
  SKYHOOK_CHECK(watchers_ > 0, "a transform unwatched more often than watched");
  if (watchers_ == 0 || --watchers_ > 0) return;
  for (Transform* p = parent_; p; p = p->parent_) --p->watchedBelow_;
  if (listed_) {
    listed_ = false;
    std::erase(gameObject()->world().changedTransforms_, this);
  }
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetPosition(p);
  SetRotation(q);
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& e) { SetRotation(math::Euler(e)); }
Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(math::Euler(e)); }

// Multiplies the scales axis by axis and leaves rotation out, so it can differ from the real
// stretching where a rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Touch();
}

Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
void Transform::SetForward(const Vec3& f) { SetRotation(math::LookRotation(f, Vec3(0, 1, 0))); }
// Starts from the world axis, not from the present rotation, so any earlier twist about u is lost.
void Transform::SetUp(const Vec3& u) { SetRotation(math::FromToRotation(Vec3(0, 1, 0), u)); }
void Transform::SetRight(const Vec3& r) { SetRotation(math::FromToRotation(Vec3(1, 0, 0), r)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
  Vec3 d = worldPoint - position();
  // Within about 1e-6 units there is no usable direction; the rotation stays as it is.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(math::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::Rotate(const Vec3& eulers, Space relativeTo) {
  Quat q = math::Euler(eulers);
  // Right-multiplying turns about the object's own axes, left-multiplying the world rotation about
  // the world's.
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  Quat q = math::AngleAxis(degrees, axis);
  if (relativeTo == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  // Half a turn about Y around the origin takes (1, 0, 0) to (-1, 0, 0), and the next line turns
  // the object by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::Translate(const Vec3& t, Space relativeTo) {
  // TransformDirection ignores scale: (0, 0, 2) moves an object of scale 3 by 2 units along its
  // forward.
  if (relativeTo == Space::Self)
    SetPosition(position() + TransformDirection(t));
  else
    SetPosition(position() + t);
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  // With localPosition_ (1, 0, 0), no rotation and scale 2, local (3, 0, 0) gives (7, 0, 0);
  // InverseTransformPoint undoes it as (7 - 1) / 2 = 3.
  Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

// An axis scaled to 0 has no inverse; giving 0 avoids a division by zero, but what lay along that
// axis is lost.
static Vec3 SafeDivide(const Vec3& v, const Vec3& s) {
  return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }
Vec3 Transform::InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

Vec3 Transform::TransformVector(const Vec3& local) const {
  Vec3 v = localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformVector(v) : v;
}

Vec3 Transform::InverseTransformVector(const Vec3& world) const {
  Vec3 v = parent_ ? parent_->InverseTransformVector(world) : world;
  return SafeDivide(glm::inverse(localRotation_) * v, localScale_);
}

// ------------------------------------------------------------ hierarchy

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// The child must already be detached: its old parent's list and counts are not touched here. An
// index outside the list appends.
void Transform::AttachChild(Transform* child, int index) {
  child->parent_ = this;
  // A watched child with two watched descendants adds 3 to every new ancestor.
  if (uint32_t w = child->WatchedHere())
    for (Transform* p = this; p; p = p->parent_) p->watchedBelow_ += w;
  if (index < 0 || index >= static_cast<int>(children_.size()))
    children_.push_back(child);
  else
    children_.insert(children_.begin() + index, child);
  child->Touch();
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  if (uint32_t w = WatchedHere())
    for (Transform* p = parent_; p; p = p->parent_) p->watchedBelow_ -= w;
  parent_ = nullptr;
  Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts the transform itself, so making it its own parent is refused too. A cycle
  // would make walks along parent_ endless.
  if (newParent && newParent->IsChildOf(*this)) {
    LogError("Cannot make '" + gameObject()->name + "' a child of its own descendant '" +
             newParent->gameObject()->name + "'.");
    return;
  }
  // Read before detaching, since these values depend on the old parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  if (newParent) newParent->AttachChild(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 2 under a parent of lossy scale 4 is stored as 0.5. Written directly; the Touch
    // below reports it.
    localScale_ = newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale;
  }
  // A moved object belongs to its new parent's scene, and so do its children.
  GameObject* go = gameObject();
  int scene = newParent ? newParent->gameObject()->scene_ : go->scene_;
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->scene_ = scene;
    for (Transform* c : t->children_) stack.push_back(c);
  }
  Touch();
  go->world().RefreshActive(*go);
}

Transform* Transform::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  std::string_view head = nameOrPath.substr(0, slash);
  for (Transform* c : children_)
    if (c->gameObject()->name == head) {
      if (slash == std::string_view::npos) return c;
      // For "a/b", a first child a without b does not end the search; a later child of the same
      // name is tried.
      if (Transform* found = c->Find(nameOrPath.substr(slash + 1))) return found;
    }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    auto roots = gameObject()->world().RootGameObjects(gameObject()->sceneHandle());
    for (size_t i = 0; i < roots.size(); ++i)
      if (roots[i] == gameObject()) return static_cast<int>(i);
    return 0;
  }
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal: of A, B, C, moving A to 3 gives 2 and the order B, C, A.
  // SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
  // SetParent removes each child from children_, so the loop runs over a copy.
  std::vector<Transform*> copy = children_;
  for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::string Transform::HierarchyPath() const {
  std::string path = gameObject()->name;
  for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject()->name + "/" + path;
  return path;
}

}  // namespace engine
