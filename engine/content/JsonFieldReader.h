// Sets reflected fields from JSON values: the one place that knows how each field type
// is written in content files and what error line a wrong value gives. ContentLibrary
// drives it; it reports errors through a callback and never throws.
#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflect.h"

namespace tw {

// Object order is kept so that errors come in file order.
using Json = nlohmann::ordered_json;

// Finds what a reference text ("#id", "#id/Child", "templates/x.json") points at.
class RefResolver {
 public:
  virtual ~RefResolver() = default;
  // Sets `out` to the target that `type` accepts and returns nullopt, or returns the
  // error message; an empty message means the failure was already reported elsewhere.
  virtual std::optional<std::string> Resolve(const std::string& text, const RefType& type, ObjectId& out) = 0;
};

class JsonFieldReader final : public FieldVisitor {
 public:
  using ErrorFn = std::function<void(const std::string& path, const std::string& message)>;

  JsonFieldReader(ErrorFn error, RefResolver* refs) : error_(std::move(error)), refs_(refs) {}

  // Reads the fields that `reflect` visits from the JSON object `json` found at `path`.
  // Keys it does not visit are errors, except those in `skip`. With `checkRequired`,
  // kFieldRequired fields absent from the JSON are errors too (not for overrides, where
  // the template has already set them).
  void Read(const Json& json, const std::string& path, const std::function<void(FieldVisitor&)>& reflect,
            std::string_view owner, std::initializer_list<std::string_view> skip = {}, bool checkRequired = true);

  void Visit(const char* name, int& v, uint32_t flags) override;
  void Visit(const char* name, float& v, uint32_t flags) override;
  void Visit(const char* name, bool& v, uint32_t flags) override;
  void Visit(const char* name, std::string& v, uint32_t flags) override;
  void Visit(const char* name, glm::vec2& v, uint32_t flags) override;
  void Visit(const char* name, glm::vec3& v, uint32_t flags) override;
  void Visit(const char* name, Color& v, uint32_t flags) override;
  void Visit(const char* name, LayerMask& v, uint32_t flags) override;
  void VisitEnum(const char* name, int& v, std::span<const char* const> names, uint32_t flags) override;
  void VisitRef(const char* name, RefBase& r, const RefType& type, uint32_t flags) override;
  void VisitArray(const char* name, ArrayAccess& a, uint32_t flags) override;
  void VisitStruct(const char* name, StructAccess& s, uint32_t flags) override;

  // Value parsers shared with the loader's own object fields; nullopt when it does not fit.
  static std::optional<int> ToInt(const Json& j);
  static std::optional<glm::vec3> ToVec3(const Json& j);
  // A JSON value as a short text for error lines: `"12a"`, `12.5`, `[1,2]`.
  static std::string Show(const Json& j);
  // Escapes a key for a JSON pointer ("~" and "/").
  static std::string PointerKey(std::string_view key);

 private:
  struct Frame {
    const Json* value;
    std::string path;
    bool single;        // an array element: every name means the value itself
    std::string owner;  // names the struct in unknown-field errors
    std::vector<std::string> visited;
  };
  // The value of field `name` in the current frame, or null when absent (after reporting
  // a missing required field).
  const Json* Find(const char* name, uint32_t flags, std::string& path);
  void CheckUnknownKeys(const Frame& frame, std::string_view owner, std::initializer_list<std::string_view> skip);
  void Error(const std::string& path, const std::string& message) { error_(path, message); }

  ErrorFn error_;
  RefResolver* refs_;
  std::vector<Frame> frames_;
  bool checkRequired_ = true;
};

}  // namespace tw
