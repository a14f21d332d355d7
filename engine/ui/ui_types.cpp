/*
 * Gives the UI's enums and component types their text names in the engine's type registration. One
 * function does it all in a fixed order: core types, then enums, then component classes.
 */
#include "engine/reflect/type_registry.h"
#include "engine/ui/ui.h"

namespace engine {

void RegisterUiTypes() {
  RegisterCoreTypes();  // the bases below need Component and Behaviour
  // The pairs are written by hand: a new enumerator has no name here until it gets a pair, and the
  // same holds for the enums below.
  RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillMethod>(
      {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial360", FillMethod::Radial360}});
  RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                            {"UpperCenter", TextAnchor::UpperCenter},
                            {"UpperRight", TextAnchor::UpperRight},
                            {"MiddleLeft", TextAnchor::MiddleLeft},
                            {"MiddleCenter", TextAnchor::MiddleCenter},
                            {"MiddleRight", TextAnchor::MiddleRight},
                            {"LowerLeft", TextAnchor::LowerLeft},
                            {"LowerCenter", TextAnchor::LowerCenter},
                            {"LowerRight", TextAnchor::LowerRight}});
  RegisterEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                 {"RightToLeft", SliderDirection::RightToLeft},
                                 {"BottomToTop", SliderDirection::BottomToTop},
                                 {"TopToBottom", SliderDirection::TopToBottom}});
  RegisterEnum<AxisOptions>(
      {{"Both", AxisOptions::Both}, {"Horizontal", AxisOptions::Horizontal}, {"Vertical", AxisOptions::Vertical}});

  TypeRegistry& r = TypeRegistry::Get();
  // The compiler does not compare the string with the type in the angle brackets, so a mistyped
  // name still builds.
  r.Register<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<CanvasGroup>("CanvasGroup");
  // Keep a base ahead of the classes derived from it, as Graphic is ahead of Text, for the same
  // reason that the core types are registered first.
  r.Register<Graphic>("Graphic");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Selectable>("Selectable");
  r.Register<Button>("Button");
  r.Register<Slider>("Slider");
  r.Register<FixedJoystick>("FixedJoystick");
  r.Register<TouchField>("TouchField");
  r.Register<FocusGroup>("FocusGroup");
  r.Register<Stepper>("Stepper");
}

}  // namespace engine
