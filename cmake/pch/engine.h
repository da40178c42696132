#pragma once
// The engine headers most files of the drawing and GUI libraries (kernel, graphics, input, gfx, video,
// gui) include, precompiled once for all of them. Only saves parsing: each file still includes what it
// uses (the gcc build, without it, checks that). Declares nothing of its own; no thread contract.
#include "std.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_texture_holder.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/gui/a_guiwidgetfactory.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/util/a_vector2.h"
