#pragma once
// The whole user interface in one include.
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/fixed_joystick.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_field.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
