// ContentLibrary: the game's scenes and templates, read from JSON under one content
// folder. It owns every template object, builds scenes for the Runtime, and turns every
// fault of a file into one error line: "<file>: <JSON pointer>: <what was expected>".
//
// The file format is described in content/README.md and at the top of ContentLibrary.cpp.
// Error lines name files as the content folder's own name followed by the path inside
// it ("content/templates/enemies/brute.json"), whatever path the folder was opened by.
//
//   ContentLibrary library;
//   if (!library.Open(FindContentRoot(dir, argv[0]).path)) ...;   // reads project.json
//   library.InstallSceneBuilder(runtime);                          // runtime.LoadScene("GameScene")
//   GameObject* bolt = library.GetTemplate("templates/shots/bolt.json");
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ProjectSettings.h"
#include "engine/core/GameObject.h"

namespace tw {

class Runtime;
class Scene;

class ContentLibrary {
 public:
  ContentLibrary();
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  // Opens a content folder: reads project.json, names the layers and sets the fixed
  // step. False when project.json is missing or broken (see Errors()).
  bool Open(const std::filesystem::path& root);
  const std::filesystem::path& root() const { return root_; }
  const ProjectSettings& project() const { return project_; }

  // A template by its path inside the content folder ("templates/shots/bolt.json"),
  // loaded on first use and kept. Null (and an error line) when the file is missing or
  // unreadable. A template with field errors is still returned, as far as it was built.
  GameObject* GetTemplate(const std::string& path);
  template <class T>
  T* GetTemplate(const std::string& path) {
    GameObject* g = GetTemplate(path);
    return g ? g->GetComponent<T>() : nullptr;
  }

  // Builds scenes/<name>.json into `into`: all objects are created and every field set
  // before the scene adopts them, so Awake sees the authored values. False when the
  // file is missing or unreadable.
  bool BuildScene(const std::string& name, Scene& into);
  // Makes `runtime` load scenes through BuildScene, and gives it the project's fixed step
  // (a Runtime resets Time when it is made).
  void InstallSceneBuilder(Runtime& runtime);

  // Loads every template under templates/ and builds every scene under scenes/ (without
  // waking anything) and returns every error line since Open; empty when all is sound.
  std::vector<std::string> ValidateAll();
  // Scene names ("MainMenu") and template paths ("templates/x.json") present on disk, sorted.
  std::vector<std::string> SceneNames() const;
  std::vector<std::string> TemplatePaths() const;

  // Error lines since Open (or ClearErrors), in the order found.
  const std::vector<std::string>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }
  // Error lines also go to Log::Error unless turned off (validate prints them itself).
  void SetLogErrors(bool on) { logErrors_ = on; }

 private:
  friend class ContentFileBuilder;
  struct TemplateFile;

  // The cached template file for `path`, loading it if new; null with `message` set when
  // the path is not a template path inside the folder.
  TemplateFile* LoadTemplateFile(const std::string& path, std::string& message);
  // Builds a scene file; with no `into`, only checks it (nothing wakes, nothing is kept).
  bool BuildSceneFile(const std::string& name, Scene* into);
  std::string DisplayName(const std::string& relative) const;
  void AddError(const std::string& relative, const std::string& pointer, const std::string& message);
  void AddFileError(const std::string& relative, const std::string& message);
  std::string CycleMessage(const std::string& key) const;

  std::filesystem::path root_;
  std::string rootName_;
  ProjectSettings project_;
  std::map<std::string, std::unique_ptr<TemplateFile>> templates_;
  // Template files being built, outermost first: a file that includes one of these is a cycle.
  std::vector<std::string> loading_;
  std::vector<std::string> errors_;
  bool logErrors_ = true;
};

}  // namespace tw
