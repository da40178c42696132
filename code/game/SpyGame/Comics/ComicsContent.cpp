/*
 * Keeps the content base's virtual destructor defined in one translation unit.
 */
#include "game/SpyGame/Comics/ComicsContent.h"

CComicsContent::~CComicsContent() = default;
