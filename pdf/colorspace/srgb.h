// From CIE XYZ under D65 to sRGB (IEC 61966-2-1).
#pragma once

// Encodes linear light, to the nearest of 256 levels. It clamps, and takes NaN as 0.
float PDF_SrgbGammaLookup(float linear);

void PDF_XYZToSRGB(float x, float y, float z, float& r, float& g, float& b);
