#pragma once
// Google Test and the engine and test-support headers most test files include, precompiled once for every
// engine test program. Only saves parsing: each file still includes what it uses. Declares nothing of its
// own; no thread contract.
#include "engine.h"

#include <gtest/gtest.h>

#include "platform/system/native_path.h"
#include "platform/system/text.h"
#include "platform/testing/display_hooks.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_random.h"
#include "support/capture_log.h"
#include "support/engine/audio_engine.h"
#include "support/engine/game_data.h"
#include "support/engine/headless_engine.h"
#include "support/mem_file.h"
#include "support/mutation_run.h"
#include "support/picture_files.h"
#include "support/reference_picture.h"
#include "support/temp_dir.h"
#include "support/temp_file_core.h"
