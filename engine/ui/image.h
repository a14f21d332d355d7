#pragma once
// Image: a coloured (optionally filled) rectangle of the user interface.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/reflect/type_registry.h"

namespace engine {

enum class ImageType { Simple = 0, Filled = 3 };

class Image : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Image>& t);

  Color color = Color::White();
  ImageType type = ImageType::Simple;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

 private:
  float fillAmount_ = 1;
};

// Registers the user-interface components; called once at start-up.
void RegisterUiTypes();

}  // namespace engine
