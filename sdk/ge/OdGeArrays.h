#pragma once
// Array types of geometry values.
#include "sdk/ge/OdGePoint2d.h"
#include "sdk/ge/OdGePoint3d.h"
#include "sdk/ge/OdGeVector2d.h"
#include "sdk/ge/OdGeVector3d.h"
#include "sdk/rx/OdArray.h"

using OdGeDoubleArray = OdArray<double>;
using OdGePoint2dArray = OdArray<OdGePoint2d>;
using OdGePoint3dArray = OdArray<OdGePoint3d>;
using OdGeVector2dArray = OdArray<OdGeVector2d>;
using OdGeVector3dArray = OdArray<OdGeVector3d>;
