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

  template <class T>
  static void Register(Loader<T> loader) {
    Table()[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::any { return loader(p); };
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
  static std::map<std::pair<std::type_index, std::string>, std::any>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::any> c;
    return c;
  }
};

}  // namespace engine
