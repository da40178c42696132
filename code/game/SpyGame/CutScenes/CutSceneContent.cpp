/*
 * Gives the interface's virtual destructor a single definition outside the header.
 */
#include "game/SpyGame/CutScenes/CutSceneContent.h"

CCutSceneContent::~CCutSceneContent() = default;
