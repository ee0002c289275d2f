// Compiling and linking, with the driver's message in the log when it fails.
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace tw {
namespace {

// Builds a GL program in two steps: Compile turns each source into a shader, and Build links the
// pair and keeps only the program. Zero means "none" throughout, both for a failed shader and for
// program_, so the destructor can skip it. All of it needs a current GL context, destruction
// included.
GLuint Compile(const char* name, GLenum stage, const std::string& src) {
  const std::string full = "#version 330 core\nprecision highp float;\n" + src;
  GLuint s = glCreateShader(stage);
  const char* text = full.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* name, const std::string& vertex, const std::string& fragment) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
  // Both stages are compiled before this check, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    Log::Error(std::string("shader ") + name + " (link): " + log);
    glDeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

// Gives -1 for a name the linked program does not use; GL ignores values set at -1.
int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
void ShaderProgram::Use() const { glUseProgram(program_); }

}  // namespace tw
