#pragma once

#include "game/host/HostCalls.h"
