#pragma once
// The "Vehicle Specs" screen's own rules, for the spec screen to call. Every hook works on the
// screen's entries of section 4 (VehicleEntries) and changes them only when the user agreed, so a
// No leaves the screen as it was. The file commands work on the current test: the screen stores
// its entries before them and shows the test's vehicle specs again after them.
//
// Hooks, by the entry or command that calls them:
//   screen opens             readTransmissionList (entry 8's list, replacing its list file),
//                            aeroEntriesTyped and shownGearRows (what is enabled and shown),
//                            vehicleScreenTitle
//   entry 5 chosen           applyBodyType, then aeroEntriesTyped
//   entry 8 chosen           chooseTransmission, then shownGearRows
//   entries 11-16 left       changeGearRatio (after the entry's limits are checked), then
//                            shownGearRows
//   'Calc' of entries 1, 2, 3, 7, 17, 18
//                            calculatorOfEntry, calculatorInputs, runCalculator
//   File > New, Open, Open Example, Save, Save As
//                            newVehicle, openVehicle, openExampleVehicle, saveVehicle,
//                            saveVehicleAs; vehicleScreenTitle afterwards

#include "specs/vehicle_body.hpp"
#include "specs/vehicle_calculators.hpp"
#include "specs/vehicle_files.hpp"
#include "specs/vehicle_transmission.hpp"
