#include "engine/ui/image.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& t) {
  t.base<Behaviour>()
      .field("color", &Image::color)
      .field("type", &Image::type)
      .property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

void RegisterUiTypes() {
  RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  TypeRegistry::Get().Register<Image>("Image");
}

}  // namespace engine
