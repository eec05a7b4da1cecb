#pragma once
// Registers of clients, sites, products, vehicles, drivers and staff, and the
// pick lists and lookups every shipping screen uses.
