// How each reflected field type is written in content files (see content/README.md).
#include "engine/content/JsonFieldReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/Layers.h"

namespace tw {
namespace {

// Turns JSON values into typed fields. The reflected object asks for each field by name, Find
// looks the name up in the innermost frame, and the matching Visit method converts the value or
// reports an error and leaves the field as it was. A stack of frames holds the current object or
// array element with its JSON pointer, so nested structs and arrays go through the same methods.
// Names asked for are recorded per object, and keys nobody asked for are reported once its fields
// have been visited.
std::optional<float> ToFloat(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  const double d = j.get<double>();
  // Checked as a double, because converting a value beyond float's range is undefined: 1e39 is
  // refused here rather than becoming infinity.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

// The length must be exactly N, and one bad element rejects the whole array, so a caller never
// gets a half-filled vector.
template <int N>
std::optional<std::array<float, N>> ToFloats(const Json& j) {
  if (!j.is_array() || j.size() != N) return std::nullopt;
  std::array<float, N> out{};
  for (int i = 0; i < N; ++i) {
    auto f = ToFloat(j[i]);
    if (!f) return std::nullopt;
    out[i] = *f;
  }
  return out;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit, which ToColor tests before
// combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Color> ToColor(const Json& j) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Seven or nine characters means '#' plus three or four full pairs, so s[i + 1] below stays
    // inside the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    // Alpha starts at 1 and stays so when only three channels are given: "#ff8000" becomes 1,
    // 128/255 (about 0.502), 0, 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{c[0], c[1], c[2], c[3]};
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return std::nullopt;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    auto f = ToFloat(j[i]);
    // Array channels are fractions, not bytes, so [255, 128, 0] is refused instead of being
    // clamped.
    if (!f || *f < 0.0f || *f > 1.0f) return std::nullopt;
    c[i] = *f;
  }
  return Color{c[0], c[1], c[2], c[3]};
}

}  // namespace

std::optional<int> JsonFieldReader::ToInt(const Json& j) {
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (j.is_number_unsigned()) {
    const uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(u);
  }
  // 12.0 means 12; 12.5 is not an integer.
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // The range is tested before the cast because converting an out-of-range double to int is
    // undefined. NaN fails the first comparison, and infinity fails the range.
    if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  return std::nullopt;
}

std::optional<glm::vec3> JsonFieldReader::ToVec3(const Json& j) {
  auto a = ToFloats<3>(j);
  if (!a) return std::nullopt;
  return glm::vec3((*a)[0], (*a)[1], (*a)[2]);
}

namespace {
// Like dump(), but stops early: a value in an error line needs only its start.
void ShowInto(const Json& j, std::string& out, size_t limit) {
  // The limit is soft: a scalar is appended whole and open brackets are still closed, so the text
  // can end up longer. Show relies on this, taking a length above the limit as the sign that it
  // must shorten.
  if (out.size() > limit) return;
  if (j.is_array()) {
    out += '[';
    for (size_t i = 0; i < j.size() && out.size() <= limit; ++i) {
      if (i) out += ',';
      ShowInto(j[i], out, limit);
    }
    out += ']';
  } else if (j.is_object()) {
    out += '{';
    bool firstKey = true;
    for (auto it = j.begin(); it != j.end() && out.size() <= limit; ++it) {
      if (!firstKey) out += ',';
      firstKey = false;
      // The key goes through a temporary Json value to get its quotes and escapes. The replace
      // handler matters because dump() throws on invalid UTF-8 by default, and error reporting
      // must not throw.
      out += Json(it.key()).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace) + ':';
      ShowInto(it.value(), out, limit);
    }
    out += '}';
  } else {
    out += j.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  }
}
}  // namespace

std::string JsonFieldReader::Show(const Json& j) {
  constexpr size_t kMax = 60;
  std::string s;
  ShowInto(j, s, kMax);
  if (s.size() <= kMax) return s;
  // The limit counts bytes, and s[60] exists because the text is longer than 60. If a three-byte
  // character fills bytes 59 to 61, the loop steps back to 59 and the character is dropped whole.
  size_t cut = kMax;
  // Never cut a UTF-8 sequence in half.
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return s.substr(0, cut) + "...";
}

// Works in one pass, so the '~' of an inserted escape is not escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string JsonFieldReader::PointerKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frames

void JsonFieldReader::Read(const Json& json, const std::string& path, const std::function<void(FieldVisitor&)>& reflect,
                           std::string_view owner, std::initializer_list<std::string_view> skip, bool checkRequired) {
  if (!json.is_object()) {
    Error(path, fmt::format("expected an object with the fields of {}, got {}", owner, Show(json)));
    return;
  }
  // Saved and put back at the end, so a Read started while another is running cannot change the
  // outer one's rule for required fields. Nested structs and array elements follow the rule of the
  // Read they belong to.
  const bool outerRequired = checkRequired_;
  checkRequired_ = checkRequired;
  // The frame keeps a pointer to the JSON, not a copy, so `json` must stay alive and unchanged
  // until Read returns.
  frames_.push_back({&json, path, false, std::string(owner), {}});
  reflect(*this);
  // Must follow reflect, since the visited names are gathered by Find as the fields are asked for.
  // Run earlier, it would report every key not in `skip`.
  CheckUnknownKeys(frames_.back(), owner, skip);
  frames_.pop_back();
  checkRequired_ = outerRequired;
}

// Needs at least one frame on the stack. `path` is set even when null is returned. A key holding
// JSON null counts as present, so it reaches the caller's type check instead of the missing-field
// error.
const Json* JsonFieldReader::Find(const char* name, uint32_t flags, std::string& path) {
  Frame& f = frames_.back();
  // An array element has no key of its own, so the name is ignored and the required check does not
  // apply.
  if (f.single) {
    path = f.path;
    return f.value;
  }
  // Recorded before the lookup, so fields absent from the file still appear in the list of known
  // fields in unknown-field errors.
  f.visited.emplace_back(name);
  path = f.path + "/" + PointerKey(name);
  auto it = f.value->find(name);
  if (it == f.value->end()) {
    if (checkRequired_ && (flags & kFieldRequired)) Error(path, "missing (a required field)");
    return nullptr;
  }
  return &*it;
}

void JsonFieldReader::CheckUnknownKeys(const Frame& frame, std::string_view owner,
                                       std::initializer_list<std::string_view> skip) {
  for (auto it = frame.value->begin(); it != frame.value->end(); ++it) {
    const std::string& key = it.key();
    bool known = false;
    for (const std::string& v : frame.visited) known |= v == key;
    // Skipped keys are accepted but not listed in the message, which names only the visited
    // fields.
    for (std::string_view s : skip) known |= s == key;
    if (known) continue;
    std::string list;
    for (const std::string& v : frame.visited) list += (list.empty() ? "" : ", ") + v;
    Error(frame.path + "/" + PointerKey(key), list.empty()
                                                  ? fmt::format("unknown field ({} has no fields)", owner)
                                                  : fmt::format("unknown field of {} (its fields: {})", owner, list));
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Field types

void JsonFieldReader::Visit(const char* name, int& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  // An absent field keeps the value it already has, be it a C++ default or one set by a template.
  // The other Visit methods do the same.
  if (!j) return;
  if (auto i = ToInt(*j))
    v = *i;
  else
    Error(p, "expected an integer, got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, float& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (auto f = ToFloat(*j))
    v = *f;
  else
    Error(p, "expected a number, got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, bool& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (j->is_boolean())
    v = j->get<bool>();
  else
    Error(p, "expected true or false, got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, std::string& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (j->is_string())
    v = j->get<std::string>();
  else
    Error(p, "expected a string, got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, glm::vec2& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (auto a = ToFloats<2>(*j))
    v = glm::vec2((*a)[0], (*a)[1]);
  else
    Error(p, "expected a vector [x, y], got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, glm::vec3& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (auto a = ToVec3(*j))
    v = *a;
  else
    Error(p, "expected a vector [x, y, z], got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, Color& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (auto c = ToColor(*j))
    v = *c;
  else
    Error(p, "expected a colour [r, g, b], [r, g, b, a] in 0..1 or \"#rrggbb\", \"#rrggbbaa\", got " + Show(*j));
}

void JsonFieldReader::Visit(const char* name, LayerMask& v, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (!j->is_array()) {
    Error(p, "expected a list of layer names, got " + Show(*j));
    return;
  }
  // The mask is built aside and assigned only if every name is known. The loop goes on after a bad
  // name so that each one gets its own error line.
  LayerMask mask;
  bool ok = true;
  for (size_t i = 0; i < j->size(); ++i) {
    const Json& e = (*j)[i];
    const int layer = e.is_string() ? Layers::NameToLayer(e.get_ref<const std::string&>()) : -1;
    if (layer < 0) {
      Error(fmt::format("{}/{}", p, i), "expected a layer name of project.json, got " + Show(e));
      ok = false;
      continue;
    }
    // A layer's number is its bit: layers 3 and 5 add 8 and 32. Naming a layer twice changes
    // nothing.
    mask.value |= 1u << layer;
  }
  if (ok) v = mask;
}

void JsonFieldReader::VisitEnum(const char* name, int& v, std::span<const char* const> names, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (j->is_string()) {
    const std::string& s = j->get_ref<const std::string&>();
    // The stored value is the position in `names`, so their order must match the enum's numbering.
    // The match is case-sensitive, and a number in the file is refused.
    for (size_t i = 0; i < names.size(); ++i) {
      if (s == names[i]) {
        v = static_cast<int>(i);
        return;
      }
    }
  }
  std::string list;
  for (const char* n : names) list += fmt::format("{}\"{}\"", list.empty() ? "" : ", ", n);
  Error(p, fmt::format("expected one of {}, got {}", list, Show(*j)));
}

void JsonFieldReader::VisitRef(const char* name, RefBase& r, const RefType& type, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (j->is_null()) {
    // An explicit null clears the reference, which lets an override remove a target set by a
    // template; leaving the key out keeps it.
    r.Reset();
    return;
  }
  if (!j->is_string() || !refs_) {
    Error(p, "expected a reference (\"#id\", \"#id/Child\", \"templates/....json\") or null, got " + Show(*j));
    return;
  }
  ObjectId id;
  // A returned message means failure, and an empty one is not repeated because it was already
  // reported. Either way `r` keeps its old target.
  if (auto message = refs_->Resolve(j->get<std::string>(), type, id)) {
    if (!message->empty()) Error(p, *message);
    return;
  }
  r.SetId(id);
}

void JsonFieldReader::VisitArray(const char* name, ArrayAccess& a, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (!j->is_array()) {
    Error(p, "expected an array, got " + Show(*j));
    return;
  }
  // Resized first so that each element exists when it is visited; the array takes the file's
  // length even if some elements then fail.
  a.Resize(j->size());
  for (size_t i = 0; i < j->size(); ++i) {
    const std::string index = std::to_string(i);
    // Marked single, so whatever name the element is visited under, Find returns this value with a
    // path such as "/waves/0". The array's name is kept as owner for the struct case.
    frames_.push_back({&(*j)[i], p + "/" + index, true, name, {}});
    a.VisitElement(*this, i, index.c_str());
    frames_.pop_back();
  }
}

void JsonFieldReader::VisitStruct(const char* name, StructAccess& s, uint32_t flags) {
  std::string p;
  const Json* j = Find(name, flags, p);
  if (!j) return;
  if (!j->is_object()) {
    Error(p, "expected an object, got " + Show(*j));
    // Fields inside a struct that is absent or of the wrong type are not visited, so their
    // required flags raise no errors.
    return;
  }
  // Inside an array `name` is only an index, so errors use the array's name instead. It is copied
  // before the push, which may move the frames in memory.
  const std::string owner = frames_.back().single ? frames_.back().owner : name;
  frames_.push_back({j, p, false, owner, {}});
  s.VisitFields(*this);
  CheckUnknownKeys(frames_.back(), frames_.back().owner, {});
  frames_.pop_back();
}

}  // namespace tw
