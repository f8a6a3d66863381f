#pragma once
// Everything of the form layer in one include.
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScriptedDriver.h"
#include "platform/ui/Translation.h"
