#pragma once

// Shared by the resource script and the code that loads its entries.
#define IDI_TEKRIN_APP 1
