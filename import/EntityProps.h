#pragma once

class OdDbEntity;

// Host colour, level, line style and width of a drawing entity, from its layer, colour,
// linetype and lineweight. An out-parameter that cannot be found is left as the caller
// set it; every error is caught inside.
void GetEntityProps(OdDbEntity* entity, short* color, int* level, short* lineStyle,
                    double* width);
