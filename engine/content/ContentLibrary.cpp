// ContentLibrary: reading scenes and templates from JSON files.
//
// [SECTION] The file format
//   Files are JSON; `//` and `/* */` comments are allowed. Keys are case-sensitive and
//   a key the loader does not know is an error, so that a typo never passes silently.
//
//   project.json   {"layers": [32 names, "" for unnamed], "fixedDeltaTime": 0.02,
//                   "fonts": ["WenQuanYi Micro Hei"], "window": {"width", "height", "title"}}
//   scenes/<Name>.json   {"objects": [object, ...]}
//   templates/**/<x>.json   one object (the template's root)
//
//   object     {"id": "wp1", "name": "Waypoint", "layer": "Path", "tag": "", "active": true,
//               "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//               "components": [{"type": "SphereCollider", "radius": 0.5, ...}],
//               "children": [object, ...]}
//              Every key is optional; a template's root is named after its file by default.
//   instance   {"instance": "templates/tiles/start.json", "id", "name", "layer", "tag", "active",
//               "position", "rotation", "scale", "children": [more objects below the copy],
//               "overrides": {"TerrainTile": {"field": value, ...}}}
//              A copy of the template (not woken) whose inner references point at the copy.
//              `overrides` sets fields of the copy's root components, named by type.
//
//   Field values by reflected type:
//     int 12 · float 0.5 · bool true · string "text" · vec2 [x, y] · vec3 [x, y, z]
//     Color [r, g, b] or [r, g, b, a] in 0..1, "#rrggbb", "#rrggbbaa"
//     LayerMask ["Path", "Grass"] · enum "ValueName" · array [...] · struct {...}
//     reference  "#id" (an object of this file), "#id/Child/Grandchild" (below it, also into
//                instances), "templates/x.json" (a template's root), null (empty). A reference
//                to a component type takes the first component of that type on the object.
//
// [SECTION] Building order
//   1. every object of the file is created as a template (in no scene), with its
//      components; instances are copied from their (loaded on demand) templates
//   2. every field is set, so references may point forward and into children
//   3. a scene adopts all objects at once: Awake runs after every field is set
#include "engine/content/ContentLibrary.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/content/JsonFieldReader.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tw {
namespace fs = std::filesystem;

// One cache entry of the library, kept for failed files too, so that a file is read and its errors
// are listed once. `missing` means no file; `loading` means a builder is still at work on it; a
// null `root` with neither flag set means the file was broken and its errors are already reported.
struct ContentLibrary::TemplateFile {
  std::vector<std::unique_ptr<GameObject>> objects;  // parents before children
  // Not owning: it points at an object of `objects`, or of the builder's list while the file is
  // still loading.
  GameObject* root = nullptr;
  bool missing = false;
  // Stays true until the fields are set as well. A loading template may be referred to once `root`
  // is set, but it may not be copied.
  bool loading = false;
  ~TemplateFile();
};

namespace {

// Deeper nesting than these is a broken file, not a design; the limits also keep every
// recursive walk of a file far from the end of the stack.
constexpr int kMaxDepth = 64;
// One level of objects costs two levels of JSON, the object and its "children" array, so 64 nested
// objects take about 130 levels and the rest is left for components and field values.
constexpr int kMaxJsonDepth = 256;

// Relies on parents standing before their children in the list, which BuildObject ensures by
// appending an object before it builds what lies below. Popping from the back then destroys the
// deepest objects first, an order that a vector's own destructor does not promise.
void DestroyAll(std::vector<std::unique_ptr<GameObject>>& objects) {
  // Children before parents, so that no Transform outlives its parent's.
  while (!objects.empty()) objects.pop_back();
}

// An error line is one line of valid UTF-8, whatever bytes the broken file held: control
// characters become spaces, bytes that are not UTF-8 become "\xNN".
std::string OneLine(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
      ++i;
      continue;
    }
    // Length of the character from its lead byte: 0xC3 gives 2, 0xE4 gives 3, 0xF0 gives 4. Stray
    // continuation bytes and 0xC0 or 0xC1 give 0. Bytes from 0xF5 up fall through to the 3 of the
    // second test, which is why the next line also asks for c < 0xF5. The size test stops a
    // character cut off at the end of the string from being read past it.
    const size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    bool ok = n != 0 && i + n <= s.size() && c < 0xF5;
    for (size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    if (ok) {
      out.append(s, i, n);
      i += n;
    } else {
      // Only the one byte is used up, so a valid character right after it survives: the bytes C3
      // 41 become "\xc3A".
      out += fmt::format("\\x{:02x}", c);
      ++i;
    }
  }
  return out;
}

// "tw::Waypoint" -> "Waypoint": the name content authors know.
std::string TypeDisplayName(const RefType& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below, which accepts null too. If
  // demangling fails, the raw type name is shown instead.
  char* demangled = abi::__cxa_demangle(type.name, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name;
  std::free(demangled);
  const size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Looks only at the shape of the text, to tell a template reference from other strings; a bare
// ".json" does not count. Whether the path lies inside the templates folder is decided later by
// NormaliseTemplatePath.
bool IsTemplatePathText(std::string_view text) { return text.size() > 5 && text.ends_with(".json"); }

// "templates/./a//b.json" -> "templates/a/b.json"; nullopt for paths that leave the folder.
std::optional<std::string> NormaliseTemplatePath(const std::string& path) {
  // Works on the text alone and does not touch the disk. All spellings of a path end up as one
  // cache key, and "templates/../x.json" shrinks to "x.json", which then fails the test of the
  // first part.
  const fs::path p = fs::path(path).lexically_normal();
  if (p.is_absolute() || p.empty()) return std::nullopt;
  auto it = p.begin();
  if (it == p.end() || *it != "templates") return std::nullopt;
  for (const auto& part : p)
    if (part == "..") return std::nullopt;
  if (p.extension() != ".json") return std::nullopt;
  return p.generic_string();
}

// The name is pasted into "scenes/<name>.json", so it has to be a single file name; the backslash
// is refused as well because it separates folders on Windows.
bool IsPlainSceneName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of("/\\") == std::string::npos;
}

// Missing has not been reported, so the caller words that error itself. Broken has been, so the
// caller just stops. Ok means that the text was parsed, though duplicate keys may still have been
// reported on the way.
enum class ReadResult { Ok, Missing, Broken };

}  // namespace

// Runs before the members are destroyed, so the vector is already empty when its own destructor
// comes.
ContentLibrary::TemplateFile::~TemplateFile() { DestroyAll(objects); }

// ---------------------------------------------------------------------------------------------
// [SECTION] Parsing

namespace {

// Reports keys that appear twice in one object (JSON parsers keep the last silently).
class DuplicateKeyCheck {
 public:
  explicit DuplicateKeyCheck(std::function<void(const std::string&, const std::string&)> error)
      : error_(std::move(error)) {}

  // Thrown from inside the parser: deeper files are refused before anything walks them.
  struct TooDeep {};

  // The parser calls this for each event, and `stack_` mirrors the containers open at that moment.
  // Returning true keeps the value in the document; false would drop it.
  bool operator()(int depth, nlohmann::detail::parse_event_t event, Json& parsed) {
    using E = nlohmann::detail::parse_event_t;
    if (depth > kMaxJsonDepth) throw TooDeep{};
    switch (event) {
      case E::object_start:
      case E::array_start:
        // Counted before the push, because the new container is itself an element of the array
        // around it. Afterwards the count would go to the new frame instead. An index starts at
        // -1, so the first element becomes 0.
        CountElement();
        stack_.push_back({event == E::array_start, -1, {}, {}});
        break;
      case E::object_end:
      case E::array_end:
        if (!stack_.empty()) stack_.pop_back();
        break;
      case E::key: {
        if (stack_.empty()) break;
        Frame& top = stack_.back();
        // The key stays in the frame until the next one arrives, so Pointer can name the member
        // whose value is being read.
        top.key = parsed.is_string() ? parsed.get<std::string>() : std::string();
        // A repeated key is reported but does not stop the parser, so one run finds them all. In
        // {"a": 1, "a": 2} the second insert fails and the error is placed at "/a".
        if (!top.keys.insert(top.key).second) error_(Pointer(), fmt::format("the key \"{}\" appears twice", top.key));
        break;
      }
      case E::value:
        CountElement();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool array;
    int index;
    std::string key;
    std::set<std::string> keys;
  };
  void CountElement() {
    if (!stack_.empty() && stack_.back().array) ++stack_.back().index;
  }
  // Joins the open containers from the outside in. For a key "name" in the third object of a scene
  // the frames hold "objects", index 2 and "name", which gives "/objects/2/name".
  std::string Pointer() const {
    std::string p;
    for (const Frame& f : stack_) p += "/" + (f.array ? std::to_string(f.index) : JsonFieldReader::PointerKey(f.key));
    return p;
  }
  std::function<void(const std::string&, const std::string&)> error_;
  // One frame per open container. Each has its own key set, so the same key in two sibling objects
  // is no duplicate.
  std::vector<Frame> stack_;
};

}  // namespace

// Reads one file of the folder; malformed JSON is one error line with its position.
static ReadResult ReadJson(const fs::path& root, const std::string& relative, Json& out,
                           const std::function<void(const std::string&, const std::string&)>& error,
                           const std::function<void(const std::string&)>& fileError) {
  std::error_code ec;
  const fs::path file = root / relative;
  // With the error code this call does not throw: a folder of that name, or a path that cannot be
  // examined, counts as Missing too.
  if (!fs::is_regular_file(file, ec)) return ReadResult::Missing;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    fileError("cannot be read");
    return ReadResult::Broken;
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    DuplicateKeyCheck check(error);
    // The parser takes its callback by value; std::ref makes it use this one object and its stack
    // rather than a copy. The two flags ask for exceptions on errors and for comments to be
    // skipped.
    out = Json::parse(text.str(), std::ref(check), true, true);
  } catch (const Json::parse_error& e) {
    std::string what = e.what();
    const size_t at = what.find("at line ");
    if (at != std::string::npos) {
      what = what.substr(at + 3);
      const size_t colon = what.find(": ");
      if (colon != std::string::npos) what = what.substr(0, colon) + ": malformed JSON: " + what.substr(colon + 2);
    } else {
      const size_t bracket = what.find("] ");
      what = "malformed JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
    }
    fileError(OneLine(what));
    return ReadResult::Broken;
  } catch (const DuplicateKeyCheck::TooDeep&) {
    fileError(fmt::format("malformed JSON: nested deeper than {} levels", kMaxJsonDepth));
    return ReadResult::Broken;
  } catch (const Json::exception& e) {
    // This type is the base of parse_error, so its handler has to come after that one. It takes
    // the parser's other failures, such as a number too large for a double, and drops the
    // bracketed error id from the message.
    std::string what = e.what();
    const size_t bracket = what.find("] ");
    if (bracket != std::string::npos) what = what.substr(bracket + 2);
    fileError(OneLine("malformed JSON: " + what));
    return ReadResult::Broken;
  }
  return ReadResult::Ok;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Building objects (first pass)

class ContentFileBuilder final : public RefResolver {
 public:
  // Used in a fixed order: BuildScene or BuildObject, then SetFields, then TakeObjects. The parsed
  // document must live until SetFields is done, since pending entries point into it. `publish` is
  // the cache entry that receives the root of a template, and is null for a scene.
  ContentFileBuilder(ContentLibrary& library, std::string relative, ContentLibrary::TemplateFile* publish)
      : lib_(library), relative_(std::move(relative)), publish_(publish) {}
  // Destroys what nobody took. After TakeObjects the list is empty and this does nothing; a scene
  // built only for validation ends here.
  ~ContentFileBuilder() override { DestroyAll(objects_); }

  void BuildScene(const Json& doc) {
    if (!doc.is_object()) {
      Error("", "expected a scene {\"objects\": [...]}, got " + JsonFieldReader::Show(doc));
      return;
    }
    CheckKeys(doc, "", {"objects"}, "a scene");
    auto it = doc.find("objects");
    if (it == doc.end()) {
      Error("/objects", "missing (a scene lists its objects)");
      return;
    }
    if (!it->is_array()) {
      Error("/objects", "expected an array of objects, got " + JsonFieldReader::Show(*it));
      return;
    }
    // A bad object is reported and skipped and the others are still built, so one run lists the
    // errors of the whole scene.
    for (size_t i = 0; i < it->size(); ++i) BuildObject((*it)[i], fmt::format("/objects/{}", i), nullptr, 0);
  }

  // Builds one object and, through BuildChildren, everything below it. Returns null after
  // reporting an error if the object itself cannot be made. Problems in single keys or components
  // are reported too, but the object is kept.
  GameObject* BuildObject(const Json& j, const std::string& path, Transform* parent, int depth) {
    if (!j.is_object()) {
      Error(path, "expected an object, got " + JsonFieldReader::Show(j));
      return nullptr;
    }
    if (depth > kMaxDepth) {
      Error(path, "objects nested too deeply");
      return nullptr;
    }
    // Has to come before the key check, because an instance allows other keys: "overrides" but not
    // "components".
    if (j.contains("instance")) return BuildInstance(j, path, parent, depth);
    CheckKeys(j, path,
              {"id", "name", "layer", "tag", "active", "position", "rotation", "scale", "components", "children"},
              "an object");
    // Only the root of a template file is named after the file:
    // "templates/towers/TowerManager.json" gives "TowerManager". ReadHeader runs later, so a
    // "name" in the file replaces it.
    const bool fileRoot = depth == 0 && publish_;
    auto owned = std::make_unique<GameObject>(fileRoot ? fs::path(relative_).stem().string() : "GameObject");
    GameObject* g = owned.get();
    // `g` stays valid while the list grows, since growing moves only the owning pointers and not
    // the objects.
    objects_.push_back(std::move(owned));
    ReadHeader(j, path, g);
    if (parent) g->transform()->SetParent(parent, false);
    RegisterId(j, path, g);
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        Error(path + "/components", "expected an array of components, got " + JsonFieldReader::Show(*it));
      } else {
        for (size_t i = 0; i < it->size(); ++i) AddComponent(g, (*it)[i], fmt::format("{}/components/{}", path, i));
      }
    }
    // Published before the children are built, so that they may refer to their own file.
    if (fileRoot) publish_->root = g;
    BuildChildren(j, path, g, depth);
    return g;
  }

  // [SECTION] Fields and references (second pass)
  void SetFields() {
    JsonFieldReader reader([this](const std::string& p, const std::string& m) { Error(p, m); }, this);
    // Reading a field may resolve a reference and so load another template. That file gets a
    // builder and a pending list of its own, so this list does not change during the loop.
    // Overrides of a copied component are read here, on top of the values the copy brought along.
    for (const Pending& p : pending_) {
      Component* c = p.component;
      auto reflect = [c](FieldVisitor& v) { c->Reflect(v); };
      if (p.isOverride)
        reader.Read(*p.json, p.path, reflect, c->TypeName(), {}, false);
      else
        reader.Read(*p.json, p.path, reflect, c->TypeName(), {"type"}, true);
    }
    pending_.clear();
  }

  std::vector<std::unique_ptr<GameObject>> TakeObjects() { return std::move(objects_); }

  // Returns nothing on success, with the id in `out`, and otherwise the error text. It is called
  // from the second pass, when all objects of the file exist, so an id may be declared after its
  // use.
  std::optional<std::string> Resolve(const std::string& text, const RefType& type, ObjectId& out) override {
    if (!text.empty() && text[0] == '#') {
      const size_t slash = text.find('/');
      // For "#wp1/Gate" the slash is at 4, so the id is the 3 characters "wp1" and the rest is
      // "Gate".
      const std::string id = text.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
      auto it = ids_.find(id);
      if (it == ids_.end()) return fmt::format("no object with id \"{}\" in this file", id);
      GameObject* g = it->second.object;
      if (slash != std::string::npos) {
        const std::string below = text.substr(slash + 1);
        // An empty rest, as in "#wp1/", is an error and does not mean the object itself.
        Transform* t = below.empty() ? nullptr : g->transform()->Find(below);
        if (!t) return fmt::format("no object \"{}\" below \"#{}\"", below, id);
        g = t->gameObject();
      }
      return Pick(g, type, text, out);
    }
    if (IsTemplatePathText(text)) {
      std::string message;
      ContentLibrary::TemplateFile* f = lib_.LoadTemplateFile(text, message);
      if (!f) return message;
      if (f->missing) return fmt::format("missing template file \"{}\"", text);
      // A loading file has no root yet when that root is itself an instance still being fetched.
      // If B's root is an instance of A and A refers to B, the message shows B -> A -> B. A file
      // that is not loading has failed and has its own errors, so the text stays empty. The path
      // is known to normalise, since LoadTemplateFile accepted it.
      if (!f->root) return f->loading ? lib_.CycleMessage(*NormaliseTemplatePath(text)) : std::string();
      return Pick(f->root, type, text, out);
    }
    return fmt::format("expected a reference (\"#id\", \"#id/Child\", \"templates/....json\") or null, got \"{}\"",
                       text);
  }

 private:
  // A component that exists but whose fields are still unread. `json` points into the parsed
  // document, and `path` is its place there for error messages.
  struct Pending {
    Component* component;
    const Json* json;
    std::string path;
    bool isOverride;
  };
  struct IdEntry {
    GameObject* object;
    // Where the id was first declared, for the message about a duplicate.
    std::string path;
  };

  void Error(const std::string& path, const std::string& message) { lib_.AddError(relative_, path, message); }

  void CheckKeys(const Json& j, const std::string& path, std::initializer_list<std::string_view> known,
                 std::string_view what) {
    // Unknown keys are reported one by one and then ignored; the known ones still take effect.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
      std::string list;
      for (std::string_view k : known) list += fmt::format("{}{}", list.empty() ? "" : ", ", k);
      Error(path + "/" + JsonFieldReader::PointerKey(it.key()),
            fmt::format("unknown field of {} (its fields: {})", what, list));
    }
  }

  // Serves new objects and copies alike. A key that is absent, or has the wrong type, leaves the
  // present value alone, so a copy keeps what its template says unless the instance sets it.
  void ReadHeader(const Json& j, const std::string& path, GameObject* g) {
    auto str = [&](const char* key, auto&& set) {
      auto it = j.find(key);
      if (it == j.end()) return;
      if (it->is_string())
        set(it->template get<std::string>());
      else
        Error(path + "/" + key, "expected a string, got " + JsonFieldReader::Show(*it));
    };
    auto vec = [&](const char* key, auto&& set) {
      auto it = j.find(key);
      if (it == j.end()) return;
      if (auto v = JsonFieldReader::ToVec3(*it))
        set(*v);
      else
        Error(path + "/" + key, "expected a vector [x, y, z], got " + JsonFieldReader::Show(*it));
    };
    str("name", [&](std::string s) { g->name = std::move(s); });
    str("tag", [&](std::string s) { g->tag = std::move(s); });
    str("layer", [&](const std::string& s) {
      // A negative number means that no layer has this name; the object then keeps the layer it
      // had.
      const int layer = Layers::NameToLayer(s);
      if (layer < 0)
        Error(path + "/layer", fmt::format("expected a layer name of project.json, got \"{}\"", s));
      else
        g->SetLayer(layer);
    });
    if (auto it = j.find("active"); it != j.end()) {
      if (it->is_boolean())
        g->SetActive(it->get<bool>());
      else
        Error(path + "/active", "expected true or false, got " + JsonFieldReader::Show(*it));
    }
    Transform* t = g->transform();
    vec("position", [&](const glm::vec3& v) { t->SetLocalPosition(v); });
    vec("rotation", [&](const glm::vec3& v) { t->SetLocalEulerAngles(v); });
    vec("scale", [&](const glm::vec3& v) { t->SetLocalScale(v); });
  }

  void RegisterId(const Json& j, const std::string& path, GameObject* g) {
    auto it = j.find("id");
    if (it == j.end()) return;
    // Resolve cuts a reference at its first '/', so an id containing one could not be found again.
    if (!it->is_string() || it->get_ref<const std::string&>().empty() ||
        it->get_ref<const std::string&>().find_first_of("/#") != std::string::npos) {
      Error(path + "/id", "expected an id (a non-empty string without '/' or '#'), got " + JsonFieldReader::Show(*it));
      return;
    }
    const std::string& id = it->get_ref<const std::string&>();
    // The first object keeps the id, because emplace leaves an existing entry as it is. Ids belong
    // to one file: those inside a template are unknown to a file that copies it, which has to use
    // "#id/Child" instead.
    auto [slot, inserted] = ids_.emplace(id, IdEntry{g, path});
    if (!inserted) Error(path + "/id", fmt::format("duplicate id \"{}\" (first at {})", id, slot->second.path));
  }

  void AddComponent(GameObject* g, const Json& cj, const std::string& path) {
    if (!cj.is_object()) {
      Error(path, "expected a component {\"type\": ..., fields...}, got " + JsonFieldReader::Show(cj));
      return;
    }
    auto type = cj.find("type");
    if (type == cj.end() || !type->is_string()) {
      Error(type == cj.end() ? path : path + "/type", "expected a \"type\" naming the component");
      return;
    }
    const std::string& name = type->get_ref<const std::string&>();
    std::unique_ptr<Component> c = ComponentRegistry::Create(name);
    if (!c) {
      Error(path + "/type", fmt::format("unknown component type \"{}\"", name));
      return;
    }
    // The component is attached now, so that references can find it, while its fields wait for
    // SetFields. `cj` is not copied, only pointed at.
    pending_.push_back({g->AddComponent(std::move(c)), &cj, path, false});
  }

  // Children go one level deeper with each call, and BuildObject's depth limit ends the recursion.
  void BuildChildren(const Json& j, const std::string& path, GameObject* g, int depth) {
    auto it = j.find("children");
    if (it == j.end()) return;
    if (!it->is_array()) {
      Error(path + "/children", "expected an array of objects, got " + JsonFieldReader::Show(*it));
      return;
    }
    for (size_t i = 0; i < it->size(); ++i)
      BuildObject((*it)[i], fmt::format("{}/children/{}", path, i), g->transform(), depth + 1);
  }

  // Copies a finished template, then applies this entry's header, overrides and further children
  // to the copy. The states of the cache entry are checked one after the other, and without a
  // usable root no object is made.
  GameObject* BuildInstance(const Json& j, const std::string& path, Transform* parent, int depth) {
    CheckKeys(
        j, path,
        {"instance", "id", "name", "layer", "tag", "active", "position", "rotation", "scale", "overrides", "children"},
        "an instance");
    // The lookup in a const document needs the key to exist; BuildObject has tested that before
    // calling.
    const Json& inst = j["instance"];
    const std::string ipath = path + "/instance";
    if (!inst.is_string()) {
      Error(ipath, "expected a template path \"templates/....json\", got " + JsonFieldReader::Show(inst));
      return nullptr;
    }
    const std::string& text = inst.get_ref<const std::string&>();
    std::string message;
    ContentLibrary::TemplateFile* f = lib_.LoadTemplateFile(text, message);
    if (!f) {
      Error(ipath, message);
      return nullptr;
    }
    if (f->missing) {
      Error(ipath, fmt::format("missing template file \"{}\"", text));
      return nullptr;
    }
    // Checked before the root, because a loading file may have published one already. Its tree is
    // still incomplete, and copying it into itself would have no end.
    if (f->loading) {
      Error(ipath, lib_.CycleMessage(*NormaliseTemplatePath(text)));
      return nullptr;
    }
    if (!f->root) return nullptr;  // the template's own errors say why
    // The template has been through its own second pass by now, so the copies carry its field
    // values. The first one is taken as the root.
    std::vector<std::unique_ptr<GameObject>> clones = Runtime::CloneUnwoken(f->root);
    GameObject* g = clones.front().get();
    for (auto& c : clones) objects_.push_back(std::move(c));
    ReadHeader(j, path, g);
    if (parent) g->transform()->SetParent(parent, false);
    RegisterId(j, path, g);
    if (auto it = j.find("overrides"); it != j.end()) {
      const std::string opath = path + "/overrides";
      if (!it->is_object()) {
        Error(opath, "expected {\"ComponentType\": {\"field\": value}}, got " + JsonFieldReader::Show(*it));
      } else {
        for (auto o = it->begin(); o != it->end(); ++o) {
          const std::string cpath = opath + "/" + JsonFieldReader::PointerKey(o.key());
          // Only components on the root of the copy are searched, not those of its children.
          Component* c = g->FindComponent(o.key());
          if (!c)
            Error(cpath, fmt::format("the instance's root has no {} component", o.key()));
          else
            pending_.push_back({c, &o.value(), cpath, true});
        }
      }
    }
    // Covers a template whose own root is an instance. As in BuildObject, it is set before the
    // children are built.
    if (depth == 0 && publish_) publish_->root = g;
    BuildChildren(j, path, g, depth);
    return g;
  }

  // Tries the object itself first and then its components in order, so with several of a matching
  // type the first one wins.
  std::optional<std::string> Pick(GameObject* g, const RefType& type, const std::string& text, ObjectId& out) {
    if (type.accepts(g)) {
      out = g->Id();
      return std::nullopt;
    }
    for (const auto& c : g->components()) {
      if (type.accepts(c.get())) {
        out = c->Id();
        return std::nullopt;
      }
    }
    return fmt::format("expected a reference to a {}, but \"{}\" (object \"{}\") has none", TypeDisplayName(type), text,
                       g->name);
  }

  ContentLibrary& lib_;
  std::string relative_;
  ContentLibrary::TemplateFile* publish_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::map<std::string, IdEntry> ids_;
  std::vector<Pending> pending_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] The library

ContentLibrary::ContentLibrary() = default;

// Files hold each other only through Ref ids, so they may go in any order.
ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::DisplayName(const std::string& relative) const { return rootName_ + "/" + relative; }

// An empty pointer means the whole document and is shown as "/". The line is stored in any case;
// `logErrors_` only decides whether it is logged as well.
void ContentLibrary::AddError(const std::string& relative, const std::string& pointer, const std::string& message) {
  std::string line =
      OneLine(fmt::format("{}: {}: {}", DisplayName(relative), pointer.empty() ? "/" : pointer, message));
  if (logErrors_) Log::Error(line);
  errors_.push_back(std::move(line));
}

void ContentLibrary::AddFileError(const std::string& relative, const std::string& message) {
  std::string line = OneLine(fmt::format("{}: {}", DisplayName(relative), message));
  if (logErrors_) Log::Error(line);
  errors_.push_back(std::move(line));
}

// Lists the files from the first meeting with `key` to the innermost one. With a, b and c loading
// and b asked for again, the chain reads "b -> c -> b"; a is left out, as it is not part of the
// cycle.
std::string ContentLibrary::CycleMessage(const std::string& key) const {
  std::string chain;
  auto it = std::find(loading_.begin(), loading_.end(), key);
  for (; it != loading_.end(); ++it) chain += *it + " -> ";
  return fmt::format("template cycle: {}{} (a template cannot contain itself)", chain, key);
}

// Drops the whole cache, so template pointers handed out earlier are no longer valid. On failure
// the previous project settings stay, but the root folder, the cache and the error list have
// already been replaced.
bool ContentLibrary::Open(const fs::path& root) {
  templates_.clear();
  loading_.clear();
  errors_.clear();
  root_ = root;
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(root, ec);
  if (ec) canonical = root.lexically_normal();
  rootName_ = canonical.filename().string();
  // A path that ends in a slash has an empty file name, so "/data/content/" takes "content" from
  // its parent path.
  if (rootName_.empty()) rootName_ = canonical.parent_path().filename().string();
  if (rootName_.empty()) rootName_ = root.string();

  const size_t before = errors_.size();
  Json doc;
  const std::string file = "project.json";
  const ReadResult r = ReadJson(
      root_, file, doc, [&](const std::string& p, const std::string& m) { AddError(file, p, m); },
      [&](const std::string& m) { AddFileError(file, m); });
  if (r == ReadResult::Missing) {
    AddFileError(file, "no such file (a content folder needs project.json)");
    return false;
  }
  if (r == ReadResult::Broken) return false;

  ProjectSettings settings;
  JsonFieldReader reader([&](const std::string& p, const std::string& m) { AddError(file, p, m); }, nullptr);
  reader.Read(
      doc, "", [&](FieldVisitor& v) { settings.Reflect(v); }, "project.json");
  if (settings.layers.size() > static_cast<size_t>(Layers::kCount))
    AddError(file, "/layers",
             fmt::format("expected at most {} layer names, got {}", Layers::kCount, settings.layers.size()));
  // Bounded by kCount too, since a list that is too long has been reported but not cut. Empty
  // names are skipped, as many layers may be unnamed. For ["Path", "Grass", "Path"], i = 2 meets k
  // = 0 and the error at "/layers/2" says that the name is already layer 0.
  for (size_t i = 0; i < settings.layers.size() && i < static_cast<size_t>(Layers::kCount); ++i) {
    if (settings.layers[i].empty()) continue;
    for (size_t k = 0; k < i; ++k)
      if (settings.layers[k] == settings.layers[i])
        AddError(file, fmt::format("/layers/{}", i),
                 fmt::format("layer name \"{}\" is already layer {}", settings.layers[i], k));
  }
  // Written as a negation so that NaN is refused as well; a test for <= 0 would let it pass.
  if (!(settings.fixedDeltaTime > 0.0f))
    AddError(file, "/fixedDeltaTime",
             fmt::format("expected a positive number of seconds, got {}", settings.fixedDeltaTime));
  if (settings.window.width <= 0 || settings.window.height <= 0)
    AddError(file, "/window", "expected a positive width and height");
  // The checks above do not return early, so one call reports all of them. Duplicate keys found by
  // the parser count here too.
  if (errors_.size() != before) return false;

  project_ = std::move(settings);
  std::array<std::string, Layers::kCount> names;
  // Cannot run past the array, because a longer list has failed above. Layers beyond the end of
  // the list keep an empty name.
  for (size_t i = 0; i < project_.layers.size(); ++i) names[i] = project_.layers[i];
  Layers::SetNames(names);
  Time::fixedDeltaTime = project_.fixedDeltaTime;
  return true;
}

// Returns null, with `message` set, only for a path that is not a template path. Otherwise the
// result is the cache entry in whatever state it is, and the caller has to look at `missing`,
// `loading` and `root`.
ContentLibrary::TemplateFile* ContentLibrary::LoadTemplateFile(const std::string& path, std::string& message) {
  const std::optional<std::string> key = NormaliseTemplatePath(path);
  if (!key) {
    message =
        fmt::format("expected a template path inside the content folder (\"templates/....json\"), got \"{}\"", path);
    return nullptr;
  }
  // Also finds files that are still loading: the entry is made before the file is read, so a
  // template that leads back to itself ends here and does not recurse forever.
  if (auto it = templates_.find(*key); it != templates_.end()) return it->second.get();
  // The map keeps every entry where it is, so `file` stays valid while others load.
  TemplateFile* file = templates_.emplace(*key, std::make_unique<TemplateFile>()).first->second.get();
  Json doc;
  const ReadResult r = ReadJson(
      root_, *key, doc, [&](const std::string& p, const std::string& m) { AddError(*key, p, m); },
      [&](const std::string& m) { AddFileError(*key, m); });
  if (r == ReadResult::Missing) {
    file->missing = true;
    return file;
  }
  if (r == ReadResult::Broken) return file;
  file->loading = true;
  // Holds the files being built, outermost first, for CycleMessage. Each push is matched by the
  // pop after the builder is done.
  loading_.push_back(*key);
  {
    ContentFileBuilder builder(*this, *key, file);
    builder.BuildObject(doc, "", nullptr, 0);
    builder.SetFields();
    // Moves the ownership only; `file->root`, set during the build, still points at the same
    // object.
    file->objects = builder.TakeObjects();
  }
  loading_.pop_back();
  file->loading = false;
  return file;
}

// The library keeps the ownership, and the pointer is good until the next Open or the end of the
// library.
GameObject* ContentLibrary::GetTemplate(const std::string& path) {
  std::string message;
  TemplateFile* file = LoadTemplateFile(path, message);
  if (!file) {
    AddFileError(path, message);
    return nullptr;
  }
  if (file->missing) {
    AddFileError(*NormaliseTemplatePath(path), "no such template file");
    return nullptr;
  }
  // May be null for a broken file. Nothing is added here, since its errors were listed when it was
  // first loaded.
  return file->root;
}

// With a null `into` the scene is built only to find its errors. True means that the file was read
// and processed, not that it was free of errors: faulty objects are reported and left out while
// the rest is adopted.
bool ContentLibrary::BuildSceneFile(const std::string& name, Scene* into) {
  const std::string file = "scenes/" + name + ".json";
  if (!IsPlainSceneName(name)) {
    AddFileError(file, "expected a scene name without '/'");
    return false;
  }
  if (into && !Runtime::Current()) {
    AddFileError(file, "a scene can only be built while a Runtime exists");
    return false;
  }
  Json doc;
  const ReadResult r = ReadJson(
      root_, file, doc, [&](const std::string& p, const std::string& m) { AddError(file, p, m); },
      [&](const std::string& m) { AddFileError(file, m); });
  if (r == ReadResult::Missing) {
    AddFileError(file, "no such scene file");
    return false;
  }
  if (r == ReadResult::Broken) return false;
  ContentFileBuilder builder(*this, file, nullptr);
  builder.BuildScene(doc);
  builder.SetFields();
  // Comes after SetFields because adopting wakes the objects. Without a scene they stay with the
  // builder, which destroys them on return.
  if (into) into->Adopt(builder.TakeObjects());
  return true;
}

bool ContentLibrary::BuildScene(const std::string& name, Scene& into) { return BuildSceneFile(name, &into); }

void ContentLibrary::InstallSceneBuilder(Runtime& runtime) {
  // The function keeps a pointer to this library, so the library must live as long as the runtime
  // may build scenes.
  runtime.SetSceneBuilder([this](const std::string& name, Scene& into) { return BuildScene(name, into); });
  Time::fixedDeltaTime = project_.fixedDeltaTime;
}

std::vector<std::string> ContentLibrary::SceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  // A missing folder sets the error code and gives an empty list. Subfolders are not entered,
  // which fits scene names without slashes. Sorting follows because the order of a directory
  // listing is unspecified.
  for (fs::directory_iterator it(root_ / "scenes", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file(ec)) out.push_back(it->path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> ContentLibrary::TemplatePaths() const {
  std::vector<std::string> out;
  std::error_code ec;
  // Goes through subfolders too. Paths are made relative to the content folder with forward
  // slashes, such as "templates/towers/TowerManager.json", the form that LoadTemplateFile uses as
  // its key.
  for (fs::recursive_directory_iterator it(root_ / "templates", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".json" && it->is_regular_file(ec))
      out.push_back(it->path().lexically_relative(root_).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Templates loaded before are not read again, but their errors are still in the list, which holds
// everything since Open. Scenes are built without a target, so this needs no Runtime. Before the
// first Open there is no folder to search.
std::vector<std::string> ContentLibrary::ValidateAll() {
  if (root_.empty()) return errors_;
  for (const std::string& path : TemplatePaths()) {
    std::string message;
    if (!LoadTemplateFile(path, message)) AddFileError(path, message);
  }
  for (const std::string& name : SceneNames()) BuildSceneFile(name, nullptr);
  return errors_;
}

}  // namespace tw
