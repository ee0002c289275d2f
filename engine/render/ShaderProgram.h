// ShaderProgram: a linked GL program from vertex and fragment source. Sources keep to
// the GLSL subset that OpenGL ES 3.0 also accepts (no geometry or compute stages).
#pragma once
#include <string>

namespace tw {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Logs the compiler's message with `name` and returns false on failure.
  bool Build(const char* name, const std::string& vertex, const std::string& fragment);
  unsigned id() const { return program_; }
  int Uniform(const char* name) const;
  void Use() const;

 private:
  unsigned program_ = 0;
};

}  // namespace tw
