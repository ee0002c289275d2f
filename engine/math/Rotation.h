// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), with +y up
// and +z forward: a yaw of 90 turns forward (0,0,1) to (1,0,0).
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tw {

glm::quat EulerToQuat(const glm::vec3& degrees);
// Decomposes into [0, 360) per axis; angles within a hair of a quarter turn come back
// exact, so that a yaw set to 90 reads 90 after composition with other quarter turns.
glm::vec3 QuatToEuler(const glm::quat& q);
// Each component mapped into [0, 360).
glm::vec3 NormalizeEuler(const glm::vec3& degrees);
float NormalizeAngle(float degrees);
// The rotation whose forward is `forward` and whose up is as close to `up` as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat AngleAxis(float degrees, const glm::vec3& axis);
float Angle(const glm::quat& a, const glm::quat& b);
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
// Unsigned angle in degrees between two vectors.
float AngleBetween(const glm::vec3& a, const glm::vec3& b);

}  // namespace tw
