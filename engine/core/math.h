/*
 * Gives the engine its vector, rotation and colour types as glm aliases plus a small Color struct,
 * with the helpers that work on them. Short scalar helpers are inline and the rest live in
 * math.cpp. The two GLM macros must come before the first glm include, so a source file that needs
 * a glm/gtx header includes this one first.
 */
#pragma once
// Vectors, rotations and the small numeric helpers game code uses every frame.
// Axes: X right, Y up, Z forward. Angles in degrees. Euler (x, y, z) applies z, then x, then y.
#define GLM_FORCE_RADIANS
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Compared with plain lengths in some helpers and with squared lengths in others, so the effective
// cutoff differs.
inline constexpr float kEpsilon = 1e-6f;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

// Expects lo <= hi. A NaN fails both comparisons and is returned unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// Extrapolates beyond the ends: from 10 to 20 at 1.5 gives 25, where Lerp stops at 20.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. Reversed ends work: 15 between 20 and 10 is -5
// / -10 = 0.5.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }  // 0 counts as positive
inline bool Approximately(float a, float b) {
  // The tolerance grows with the values: about 0.001 around 1000, but never below 0.000008, so
  // numbers near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), kEpsilon * 8);
}
// A negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta);
// Needs a positive length, since t is divided by it.
float Repeat(float t, float length);
float DeltaAngle(float current, float target);  // shortest signed difference, -180..180
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
// Critically damped smoothing; velocity is carried between calls. deltaTime in seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Moves in a straight line, so maxDistance limits the whole step and not each axis.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDistance);
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 Normalized(const Vec3& v);  // zero stays zero
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& planeNormal);
Vec3 Project(const Vec3& v, const Vec3& onNormal);
Vec3 Reflect(const Vec3& direction, const Vec3& normal);
float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
float Distance(const Vec3& a, const Vec3& b);
// Gives 0 when either vector is zero.
float Angle(const Vec3& from, const Vec3& to);  // unsigned, degrees
// The sign is that of axis · (from × to): X to Y about Z is +90, and about -Z it is -90.
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = INFINITY);
// Turns the direction along the arc while blending the length; nearly parallel, opposite or zero
// vectors use Lerp.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);

// Rotations
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
// Euler angles are not unique, so a round trip may change them: (100, 0, 0) comes back as (80,
// 180, 180), the same rotation.
Vec3 ToEuler(const Quat& q);  // each angle in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// `up` is only a hint and need not be perpendicular to forward. A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float Angle(const Quat& a, const Quat& b);  // degrees between two rotations
Quat Inverse(const Quat& q);
// glm's constructor takes w first, so this is w = 1 with no vector part.
inline Quat Identity() { return Quat(1, 0, 0, 0); }

Color Lerp(const Color& a, const Color& b, float t);

}  // namespace math
}  // namespace engine
