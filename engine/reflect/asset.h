#pragma once
// Assets named by their path under content/ (sounds, meshes, controllers, templates).
// Each asset type registers a loader; a path is loaded once and shared.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace engine {

template <class T>
struct AssetRef {
  std::string path;
  std::shared_ptr<T> asset;

  AssetRef() = default;
  AssetRef(std::string p, std::shared_ptr<T> a) : path(std::move(p)), asset(std::move(a)) {}
  T* get() const { return asset.get(); }
  T* operator->() const { return asset.get(); }
  T& operator*() const { return *asset; }
  explicit operator bool() const { return static_cast<bool>(asset); }
  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset == b.asset; }
};

class AssetLoaders {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::string& contentPath)>;

  // `kind`, when given, lets data that does not know the C++ type name the asset kind
  // ("AudioClip" for an animation event's argument); see LoadKind.
  template <class T>
  static void Register(Loader<T> loader, std::string kind = {}) {
    Table()[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::any { return loader(p); };
    if (!kind.empty())
      Kinds()[kind] = {&typeid(T), [](const std::string& p) -> std::shared_ptr<void> { return Load<T>(p); }};
  }
  // An asset of a kind named in data: the C++ type it loads as and the asset. Throws when
  // the kind is unknown or the asset does not load.
  struct Untyped {
    const std::type_info* type = nullptr;
    std::shared_ptr<void> asset;
  };
  static Untyped LoadKind(const std::string& kind, const std::string& path) {
    auto it = Kinds().find(kind);
    if (it == Kinds().end()) throw std::runtime_error("no asset kind named \"" + kind + "\"");
    return {it->second.type, it->second.load(path)};
  }
  static std::vector<std::string> KindNames() {
    std::vector<std::string> names;
    for (const auto& [name, kind] : Kinds()) names.push_back(name);
    return names;
  }
  // Loads (once per path) through the registered loader; throws when there is none or it fails.
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return std::any_cast<std::shared_ptr<T>>(it->second);
    auto it = Table().find(std::type_index(typeid(T)));
    if (it == Table().end()) throw std::runtime_error("no loader for this kind of asset");
    std::any a = it->second(path);
    cache[key] = a;
    return std::any_cast<std::shared_ptr<T>>(a);
  }
  static void ClearCache() { Cache().clear(); }

 private:
  static std::map<std::type_index, std::function<std::any(const std::string&)>>& Table() {
    static std::map<std::type_index, std::function<std::any(const std::string&)>> t;
    return t;
  }
  struct Kind {
    const std::type_info* type;
    std::function<std::shared_ptr<void>(const std::string&)> load;
  };
  static std::map<std::string, Kind>& Kinds() {
    static std::map<std::string, Kind> k;
    return k;
  }
  static std::map<std::pair<std::type_index, std::string>, std::any>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::any> c;
    return c;
  }
};

}  // namespace engine
