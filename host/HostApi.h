// Everything the host offers plug-ins, in one include.
#pragma once

#include "host/Curves.h"
#include "host/Drafting.h"
#include "host/Entity.h"
#include "host/EntityDb.h"
#include "host/Files.h"
#include "host/Globals.h"
#include "host/Groups.h"
#include "host/Levels.h"
#include "host/Plugins.h"
#include "host/Session.h"
#include "host/Transforms.h"
#include "host/Views.h"
