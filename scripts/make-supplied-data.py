#!/usr/bin/env python3
"""Writes the supplied text files of data/ (COMBO, CALC, TEXT, exmp and the top-level notes).

The files are committed; run this again after changing a table here. Every file is
Windows-1252 with CR LF line ends, as the program reads them.
"""

import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


def write(rel, lines):
    path = os.path.join(ROOT, *rel.split("/"))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = "".join(line + "\r\n" for line in lines).encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)


def num(value):
    """A limit as plain text that reads back as the same value."""
    if float(value).is_integer():
        return str(int(value))
    return repr(float(value))


# ---------------------------------------------------------------------------------------------
# List files of the list-choice specs: COMBO/CMB<section>-<number>[.DR|.RR]

COM_PORTS = ["Com %d" % n for n in range(1, 21)]

LISTS = {
    # Logger specs
    (1, 0): ["3 Channel Korvalog", "4 Channel Korvalog", "Korvalog II", "Quellbox II", "Korvalog EZ"],
    (1, 1): ["None", "External Weather Station", "Korvalog II Weather Sensors", "Quellbox Internal"],
    (1, 2): COM_PORTS,
    (1, 3): COM_PORTS,
    (1, 4): ["Standard", "Fast (newer boxes only)"],
    (1, 5): ["200", "100", "50", "25", "10"],
    (1, 6): [str(n) for n in range(1, 17)],
    (1, 7): ["No", "Yes"],
    (1, 9): ["Do Not Use Digital Outputs", "Use Digital Outputs"],
    (1, 10): COM_PORTS,
    (1, 25): ["OFF", "ON"],
    # Engine specs
    (2, 0): ["V8", "V6", "Inline 4", "Inline 6", "Flat 4 (Boxer)", "Flat 6", "V10", "V12",
             "Single Cylinder", "V-Twin", "Rotary", "Other"],
    (2, 33): ["Carburetor(s)", "Electronic Fuel Injection", "Mechanical Fuel Injection"],
    (2, 40): [],  # customers come from customer.orv
    # Test conditions
    (3, 0): ["Corrected Barometer and Rel. Humidity", "Corrected Barometer and Dew Point",
             "Observed Barometer and Rel. Humidity", "Observed Barometer and Dew Point",
             "Altimeter and Rel. Humidity", "Altimeter and Dew Point"],
    (3, 7): ["Drag Race Runs", "Type Not Used", "Type Not Used", "Accel to Measure Torque and HP",
             "Custom Run"],
    (3, 8): ["1320", "660", "1000"],
    (3, 13): ["No Wind", "Head Wind, mph", "Tail Wind, mph", "Cross Wind, mph"],
    (3, 14): ["29.92/60 dry", "29.60/77 wet"],
    (3, 18): ["Concrete, Prepped", "Concrete, Not Prepped", "Asphalt, Prepped",
              "Asphalt, Not Prepped", "Dirt", "Dyno"],
    # Vehicle specs
    (4, 4): ["Rear Wheel Drive", "Front Wheel Drive", "All Wheel Drive", "Motorcycle",
             "Rear Drive, Extra Reduction (Drop Box)"],
    (4, 5): ["User Specified (type in below)", "Front Engine Dragster", "Rear Engine Dragster",
             "Funny Car", "Good Aero Pro Stock", "V Good Aero Pro Modified",
             "Good Aero Door Car", "Door Car, Sedan", "Poor Aero Street Car", "Poor Aero Pickup",
             "Altered", "Motorcycle", "Bomber", "Late Model", "Late Model, good downforce",
             "GoCart", "Winston Cup", "Formula 1", "Race Truck"],
    (4, 8): ["Direct Drive (1:1 trans gear)"] + ["User Defined %d Speed" % n for n in range(1, 7)],
    (4, 9): ["Clutch", "Converter"],
    (4, 10): ["100", "98", "97", "96", "95", "94", "93", "92", "91", "90", "88", "86", "85"],
    # Race details and log book
    (5, 0): [],  # recent tracks come from tracks.orv
    (5, 2): ["Test and Tune", "Time Trial", "Qualifying", "Eliminations", "Bracket", "Heads Up",
             "Match Race"],
    (5, 3): ["Left", "Right"],
    (5, 4): ["Yes", "No", "Single", "Bye"],
    (5, 5): ["Excellent", "Good", "Fair", "Poor", "Spun Tires"],
    (5, 9): ["Full (.500)", "Pro (.400)", "Pro (.500)"],
    (5, 10): ["Normal Run", "Red Light", "Broke", "Crossed Center Line", "Broke Out", "No Show"],
    (5, 15): ["Not Used", "Delay Box", "Throttle Stop Timer", "Cross Over Box"],
    (5, 24): ["Manual, by Tach", "Manual, Shift Light", "Air Shifter", "Automatic",
              "Automatic, Modified Shift Points"],
    (5, 45): ["Foot Brake", "Trans Brake", "Line Lock"],
    # More Suspension (dyno specs in the Dyno application type)
    (6, 46): ["Leaf Spring", "Ladder Bar", "Four Link", "Coil Over Four Link", "Torque Arm",
              "Independent"],
    (6, 47): ["Strut", "Double A-Arm", "Straight Axle", "Beam Axle"],
    (6, 48): ["Non Adjustable", "Single Adjustable", "Double Adjustable", "Triple Adjustable"],
    (6, 49): ["None", "Fixed Wheelie Bar", "Adjustable Wheelie Bar"],
    (6, 50): ["Spool", "Posi-Traction", "Open Differential", "Locker"],
    # Engine log book
    (8, 0): ["Single 4 Barrel Carb", "Dual 4 Barrel Carbs", "Single 2 Barrel Carb",
             "Dual 2 Barrel Carbs", "Triple 2 Barrel Carbs", "Quad 2 Barrel Carbs",
             "Fuel Injection"],
    (8, 101): ["Synthetic", "Petroleum", "Synthetic Blend"],
    (8, 121): ["None", "Two Step", "Three Step"],
    (8, 127): ["Off", "On"],
    (8, 128): ["No", "Yes"],
    (8, 129): ["Foot Brake", "Trans Brake", "Line Lock"],
    (8, 130): ["None", "Single Stage", "Multi Stage"],
}
POWER_VALVES = ["0", ".030", ".040", ".050", ".060", ".070", ".080", ".090", ".100", ".110",
                ".120"]
for n in range(9, 13):
    LISTS[(8, n)] = POWER_VALVES

# Test conditions 8 and 13 have their own lists per application type.
VARIANT_LISTS = {
    (3, 8, "DR"): ["1320", "660", "1000"],
    (3, 8, "RR"): ["1320", "1760", "2640", "3960", "5280", "7920", "10560", "13200"],
    (3, 13, "DR"): ["No Wind", "Head Wind, mph", "Tail Wind, mph", "Cross Wind, mph"],
    # Kept for the lap-based application type, whose data types differ in places 1 and 2.
    (3, 7, "RR"): ["Drag Race Runs", "Circle Track Laps", "Road Coarse Laps",
                   "Accel to Measure Torque and HP", "Custom Run"],
    (3, 13, "RR"): ["No Wind", "Wind on Front Straight, mph", "Wind on Back Straight, mph",
                    "Cross Wind, mph"],
}


def write_lists():
    for (section, number), items in LISTS.items():
        assert len(items) <= 41
        write("COMBO/CMB%d-%d" % (section, number), items + ["-9999"])
    for (section, number, variant), items in VARIANT_LISTS.items():
        write("COMBO/CMB%d-%d.%s" % (section, number, variant), items + ["-9999"])


# ---------------------------------------------------------------------------------------------
# Screen text files: per entry a caption, a help text, the upper and the lower limit.

TEXT = (0, 0)  # free text and list entries are not checked


def e(caption, help_text, upper=0, lower=0):
    return (caption, help_text, upper, lower)


def unused(number):
    return e("Spare %d" % number, "Not used on this screen.", 0, 0)


def screen(entries, count):
    out = []
    for n in range(count):
        item = entries.get(n) or unused(n)
        caption, help_text, upper, lower = item
        out += [caption, help_text, num(upper), num(lower)]
    return out


LOGGER = {
    0: e("Type", "The Korvalog model that records this data. It decides which channels are offered below."),
    1: e("Weather Station", "Where the weather readings come from: none, an external weather station, or the weather sensors of the box."),
    2: e("Com Port", "Serial port the Korvalog is plugged into."),
    3: e("Com Port", "Serial port of the weather station."),
    4: e("Link Speed", "Leave at Standard unless your box supports the fast link."),
    5: e("Korvalog II Rate, samples/sec", "Samples per second of every channel. Higher rates show more detail but fill the memory sooner."),
    6: e("Korvalog II Recording Segments", "The memory is divided into this many segments, each holding one recording."),
    7: e("Allow Engine RPM up to 60000", "Set to Yes only for engines that really turn above 20000 RPM."),
    8: e("Engine RPM Filter Level", "0 for no filtering of the engine RPM signal, up to 9 for the heaviest.", 9.001, 0),
    9: e("Digital Outputs", "Whether the digital output box is used."),
    10: e("Digital Output Com Port", "Serial port of the digital output box."),
    25: e("Engine RPM Filtering", "Turns the box's own engine RPM filtering on or off."),
}

ENGINE = {
    0: e("Type", "Engine layout."),
    1: e("Bore", "Cylinder bore in inches.", 8, 0.5),
    2: e("# Cylinders", "Number of cylinders.", 16.001, 1),
    3: e("Stroke", "Crankshaft stroke in inches.", 8, 0.5),
    4: e("Rod Length", "Connecting rod length, center to center, inches.", 12, 0),
    5: e("C.R.", "Compression ratio, for example 10.5 for 10.5:1.", 25, 0),
    6: e("Block", "Type in a description of the block.  No entry is required."),
    7: e("Pistons", "Piston make, type and dome.  No entry is required."),
    8: e("Crank Wt, lbs", "Weight of the crankshaft in pounds, used for the engine inertia.", 150, 0),
    9: e("Crank", "Crankshaft description.  No entry is required."),
    10: e("Flywheel Wt, lbs", "Weight of the flywheel (or flexplate and converter) in pounds.", 100, 0),
    11: e("Flywheel Dia, in", "Outside diameter of the flywheel in inches.", 30, 0),
    12: e("Rods", "Connecting rod description.  No entry is required."),
    13: e("Distributor", "Distributor or crank trigger description."),
    14: e("Ignition", "Ignition box and coil."),
    15: e("Spark Plugs", "Spark plug type and heat range."),
    16: e("Gap", "Spark plug gap in inches.", 0.1, 0),
    17: e("Timing", "Total ignition timing, for example 36 BTDC."),
    18: e("Heads", "Cylinder head description."),
    19: e("Valve Springs", "Valve spring make and pressures."),
    20: e("Cam", "Camshaft make and grind."),
    21: e("Cam Specs", "Duration, lift and lobe center of the cam."),
    22: e("Lifters", "Lifter type: hydraulic, solid, roller."),
    23: e("Port Length, in", "Intake port length in inches.", 20, 0),
    24: e("Avg Port Diameter, in", "Average port diameter in inches; with the port length it gives the port volume in CCs.", 5, 0),
    25: e("Avg Port Diameter, in", "Average exhaust port diameter in inches.", 5, 0),
    26: e("Int Vlv Dia", "Intake valve diameter, inches.", 4, 0),
    27: e("Exh Vlv Dia", "Exhaust valve diameter, inches.", 4, 0),
    28: e("Int Port CCs", "Intake port volume in CCs.", 600, 0),
    29: e("Exh Port CCs", "Exhaust port volume in CCs.", 400, 0),
    30: e("Header Primary Dia, in", "Outside diameter of the header primary tubes, inches.", 5, 0),
    31: e("Manifold", "Intake manifold description."),
    32: e("Header", "Header make and collector size."),
    33: e("Fuel Delivery", "Carburetor, electronic or mechanical fuel injection."),
    34: e("Carb(s)", "Type in most any comment to describe the carburetor(s).  No entry is required."),
    35: e("Fuel", "Fuel type and octane, for example 112 octane leaded."),
    36: e("Mufflers", "Muffler description, or open headers."),
    37: e("Int R Ratio / Lash", "Intake rocker ratio and lash."),
    38: e("Exh R Ratio / Lash", "Exhaust rocker ratio and lash."),
    39: e("Rev Limit, RPM", "Rev limiter setting in RPM.", 30000, 0),
    40: e("Customer", "Customer this engine belongs to.  Pick one of the recent names or type a new one."),
    41: e("Engine #", "The engine number, set when the new test was started.", 99999.001, 0),
}

COND = {
    0: e("Method of Reading Weather Data", "How the weather was read: which barometer, and humidity or dew point."),
    1: e("Barometric Pressure, \"Hg", "Barometer reading in inches of mercury.   p 50", 32, 15),
    2: e("Air Temperature, deg F", "Outside air temperature in degrees F.  p 51", 140, -40),
    3: e("Dew Point, deg F", "Dew Point in degrees F is always lower than Air Temperature and describes the amount of moisture in the air.  p 51", 100, -60),
    4: e("Elevation, ft", "Elevation of the track in feet above sea level.   p 50", 15000, -1000),
    5: e("Density Altitude, ft", "Density altitude: the elevation of a standard day with the same air density as this air.", 0, 0),
    6: e("Dry Density Altitude, ft", "Density altitude of the dry part of the air, which is what makes power.", 0, 0),
    7: e("Type", "Type of data recorded: drag race runs, acceleration runs to measure torque and HP, or custom runs.  This decides how the data is divided into runs."),
    8: e("Track Length, ft", "Length of the track in feet: 1320 for a 1/4 mile, 660 for an 1/8 mile, 1000 for 1000 ft."),
    9: e("Trap Speed, MPH", "Trap speed from the time slip, MPH.", 400, 0),
    10: e("ET, sec", "Elapsed time from the time slip, seconds.", 60, 0),
    11: e("60 ft Time, sec", "60 foot time from the time slip, seconds (up to 20 characters)."),
    12: e("Wind Speed, mph", "Wind speed in MPH; enter it after choosing the wind direction below.", 100, 0),
    13: e("Wind", "Direction of the wind relative to the car's travel."),
    14: e("Corr. To", "Standard day the results are corrected to."),
    15: e("Drive Tire Diameter, in", "Measured diameter of the drive tire in inches.", 60, 0),
    16: e("Track Temp, deg F", "Track surface temperature in degrees F.", 200, -20),
    17: e("Wind Gusts, mph", "Highest wind gusts in MPH.", 100, 0),
    18: e("Track Surface", "Surface of the track and whether it was prepped."),
}

COND_RR = dict(COND)
COND_RR.update({
    7: e("Type", "Type of data recorded: laps of a circle track or road course, acceleration runs, or custom runs."),
    8: e("Track Length, ft", "Length of one lap in feet: 2640 for a 1/2 mile oval, 5280 for a mile."),
    9: e("Best Lap Speed, MPH", "Best lap speed from the timing sheet, MPH.", 300, 0),
    10: e("Best Lap Time, sec", "Best lap time from the timing sheet, seconds.", 600, 0),
    11: e("Lap #", "Lap of the best lap time (up to 20 characters)."),
})

COND_DYNO = dict(COND)
COND_DYNO.update({
    7: e("Type", "Type of data recorded: acceleration pulls to measure torque and HP, or custom runs."),
    8: e("Track Length, ft", "Not used for dyno pulls; leave as it is."),
    9: e("Trap Speed, MPH", "Not used for dyno pulls.", 400, 0),
    10: e("ET, sec", "Not used for dyno pulls.", 60, 0),
    11: e("60 ft Time, sec", "Not used for dyno pulls."),
    12: e("Wind Speed, mph", "Not used for dyno pulls.", 100, 0),
    13: e("Wind", "Not used for dyno pulls."),
})

# Dyno specs of the Dyno application type: wheel sections 0-9 (inner and outer diameter, width,
# weight, material), then the measurement, coast-down and dyno type entries.
DYNO = {}
for k in range(10):
    where = "main wheel" if k < 3 else "inertia wheel"
    DYNO[k] = e("Section %d Inner Dia, in" % (k + 1), "Inner diameter of section %d of the %s, inches; 0 for a solid disc." % (k + 1, where), 120, 0)
    DYNO[10 + k] = e("Section %d Outer Dia, in" % (k + 1), "Outer diameter of section %d of the %s, inches." % (k + 1, where), 120, 0)
    DYNO[20 + k] = e("Section %d Width, in" % (k + 1), "Width (thickness) of section %d, inches." % (k + 1), 60, 0)
    DYNO[30 + k] = e("Section %d Weight, lbs" % (k + 1), "Weight of section %d, pounds; computed unless the material is 'Use wt'." % (k + 1), 20000, 0)
    DYNO[40 + k] = e("Section %d Material" % (k + 1), "Steel, aluminum, or 'Use wt' to type in the weight.")
DYNO[10] = e("Roll Dia, in", "Diameter of the roll the tire rides on (section 1 of the main wheel), inches.", 120, 0)
DYNO[50] = e("# Main Wheels", "Number of similar main wheels or rolls, 1 to 5.", 5.001, 1)
DYNO[54] = e("Torque Measurement", "Inertia and acceleration, or an absorber with a torque arm.")
for i, (rpm, time) in enumerate([(55, 56), (57, 58), (59, 60)]):
    DYNO[rpm] = e("Coastdown RPM %d" % (i + 1), "Wheel RPM at coast-down point %d; RPMs must decrease." % (i + 1), 20000, 0)
    DYNO[time] = e("Coastdown Time %d, sec" % (i + 1), "Time at coast-down point %d, seconds; the first is 0." % (i + 1), 600, 0)
DYNO[61] = e("Dyno Type", "Engine dyno (direct drive, with or without clutch) or chassis dyno.")
DYNO[62] = e("Dyno Gear Ratio", "Engine revolutions per dyno wheel revolution.", 20, 0)

VEHICLE = {
    0: e("Wt", "Vehicle weight with driver, pounds.", 20000, 50),
    1: e("Final Drive", "Rear end (final drive) ratio, for example 4.11.", 20, 0),
    2: e("Rear Tire Rad", "Loaded radius of the rear (drive) tire in inches: tire height divided by 2, less the squat.", 30, 0),
    3: e("Fron Tire Rad", "Loaded radius of the front tire in inches.", 30, 0),
    4: e("Drive Layout", "Which wheels are driven."),
    5: e("Type", "Body type.  Choose User Specified to type in the drag coefficient and frontal area yourself."),
    6: e("Drag Coefficient", "Aerodynamic drag coefficient, typically 0.3 to 0.6 for door cars.", 2, 0),
    7: e("Frontal Area, sq ft", "Frontal area in square feet: about 0.8 x width x height.", 80, 0),
    8: e("Type", "Transmission type.  Pick an example transmission to load its gear ratios."),
    9: e("Clutch/Converter", "Clutch (manual) or torque converter (automatic)."),
    10: e("Efficiency, %", "Drivetrain efficiency in percent."),
    11: e("1st Gear Ratio", "Ratio of 1st gear, for example 2.48.", 10, 0),
    12: e("2nd Gear Ratio", "Ratio of 2nd gear.", 10, 0),
    13: e("3rd Gear Ratio", "Ratio of 3rd gear.", 10, 0),
    14: e("4th Gear Ratio", "Ratio of 4th gear.", 10, 0),
    15: e("5th Gear Ratio", "Ratio of 5th gear.", 10, 0),
    16: e("6th Gear Ratio", "Ratio of 6th gear.", 10, 0),
    17: e("Fuel Tank, cu in", "Volume of the fuel tank or cell in cubic inches.", 20000, 0),
    18: e("Extra Reduction", "Ratio of a drop box or other extra reduction (Drive Layout with Extra Reduction only).", 10, 0),
}

LOGBOOK = {
    0: e("Track & Event", "Track and event.  Pick a recent one or type a new one."),
    1: e("Run #", "Run number of this pass.", 99999.001, 0),
    2: e("Run Type", "Type of run: test and tune, qualifying, eliminations..."),
    3: e("Lane", "Lane of this run."),
    4: e("Win ?", "Did you win this round?"),
    5: e("Traction", "How well the car hooked."),
    6: e("Track Temp", "Track surface temperature, degrees F.", 200, -20),
    7: e("My R/T", "Your reaction time from the time slip, seconds.", 5, -1),
    8: e("My Dial In", "Your dial-in, seconds.", 60, 0),
    9: e("Tree", "Type of starting tree."),
    10: e("Opponent", "What the opponent did on this run."),
    11: e("R/T", "Opponent's reaction time, seconds.", 5, -1),
    12: e("Dial In", "Opponent's dial-in, seconds.", 60, 0),
    13: e("ET", "Opponent's elapsed time, seconds.", 60, 0),
    14: e("Name", "Opponent's name or car number."),
    15: e("Cross Over", "Delay box, throttle stop or cross over box used."),
    16: e("Setting", "Setting of the delay or cross over box.", 99, 0),
    17: e("LR PSI", "Left rear tire pressure, psi.", 60, 0),
    18: e("RR PSI", "Right rear tire pressure, psi.", 60, 0),
    19: e("Th Stop On", "Time the throttle stop comes on, seconds.", 20, 0),
    20: e("Off", "Time the throttle stop goes off, seconds.", 20, 0),
    21: e("Start RPM", "Engine RPM on the starting line.", 20000, 0),
    22: e("Stall", "Converter stall or launch RPM.", 20000, 0),
    23: e("Shift", "Shift RPM.", 20000, 0),
    24: e("Method", "How the shifts were made."),
    25: e("R/T", "Reaction time measured with the throttle stop or delay box, seconds.", 5, -1),
    26: e("60", "60 foot time from the time slip, seconds.", 10, 0),
    27: e("330", "330 foot time from the time slip, seconds.", 20, 0),
    28: e("660", "1/8 mile elapsed time from the time slip, seconds.", 30, 0),
    29: e("1000", "1000 foot time from the time slip, seconds.", 40, 0),
    30: e("1320", "1/4 mile elapsed time from the time slip, seconds.", 60, 0),
    31: e("60", "60 foot time measured by the Korvalog.", 0, 0),
    32: e("330", "330 foot time measured by the Korvalog.", 0, 0),
    33: e("660", "1/8 mile time measured by the Korvalog.", 0, 0),
    34: e("1000", "1000 foot time measured by the Korvalog.", 0, 0),
    35: e("1320", "1/4 mile time measured by the Korvalog.", 0, 0),
    36: e("Seg 60-330", "Time from 60 to 330 ft on the time slip.", 0, 0),
    37: e("Seg 330-660", "Time from 330 to 660 ft on the time slip.", 0, 0),
    38: e("Seg 660-1000", "Time from 660 to 1000 ft on the time slip.", 0, 0),
    39: e("Seg 1000-1320", "Time from 1000 to 1320 ft on the time slip.", 0, 0),
    40: e("Seg 60-330", "Time from 60 to 330 ft measured by the Korvalog.", 0, 0),
    41: e("Seg 330-660", "Time from 330 to 660 ft measured by the Korvalog.", 0, 0),
    42: e("Seg 660-1000", "Time from 660 to 1000 ft measured by the Korvalog.", 0, 0),
    43: e("Seg 1000-1320", "Time from 1000 to 1320 ft measured by the Korvalog.", 0, 0),
    44: e("Est Tire Grwth %", "Estimated tire growth found by matching the time slip, percent.", 50, -20),
    45: e("On Brks", "How the car was held on the starting line."),
    46: e("1/8 Mi MPH", "1/8 mile trap speed from the time slip, MPH.", 400, 0),
    47: e("1/4 Mi MPH", "1/4 mile trap speed from the time slip, MPH.", 400, 0),
    48: e("Corr ET", "ET corrected to standard weather (computed).", 0, 0),
    49: e("MPH", "Trap speed corrected to standard weather (computed).", 0, 0),
    50: e("HP", "Estimated corrected horsepower from weight and trap speed (computed).", 0, 0),
}

SUSPENSION = {
    0: e("Front Springs", "Front spring make and rate."),
    1: e("Rear Springs", "Rear spring make and rate."),
    2: e("Front Shocks", "Front shock make and model."),
    3: e("Front Shock Setting", "Front shock setting (clicks or number).", 50, 0),
    4: e("Rear Shocks", "Rear shock make and model."),
    5: e("Rear Shock Comp.", "Rear shock compression setting."),
    6: e("Rear Shock Rebound", "Rear shock rebound setting."),
    7: e("Front Sway Bar", "Front anti-roll bar."),
    8: e("Rear Sway Bar", "Rear anti-roll bar."),
    9: e("Four Link Holes", "Upper and lower bar holes used on the chassis and housing."),
    10: e("Pinion Angle, deg", "Pinion angle in degrees (negative = nose down).", 10, -10),
    11: e("Wheelie Bars", "Wheelie bar description."),
    12: e("Wheelie Bar Height", "Wheelie bar wheel height off the ground."),
    13: e("Front Tires", "Front tire make and size."),
    14: e("Rear Tires", "Rear tire make and size."),
    15: e("Rear Tire Compound", "Rear tire compound."),
    16: e("Wheels", "Wheel make and size."),
    17: e("Front Tire PSI", "Front tire pressure, psi.", 80, 0),
    18: e("Ballast", "Ballast weight and where it is placed."),
    19: e("Ride Height Front", "Front ride height."),
    20: e("Ride Height Rear", "Rear ride height."),
    21: e("Front Travel Limiter", "Front travel limiter setting."),
    22: e("Instant Center", "Instant center location."),
    23: e("Anti-Squat", "Anti-squat setting."),
    24: e("Wheelbase, in", "Wheelbase in inches.", 400, 0),
    25: e("Front Weight", "Front weight on the scales."),
    26: e("Rear Weight", "Rear weight on the scales."),
    27: e("Chassis Notes", "Chassis notes."),
    44: e("Suspension Notes", "Suspension notes."),
    45: e("Chassis Builder", "Who built the chassis."),
    46: e("Rear Suspension", "Type of rear suspension."),
    47: e("Front Suspension", "Type of front suspension."),
    48: e("Shock Type", "How adjustable the shocks are."),
    49: e("Wheelie Bar Type", "Type of wheelie bar."),
    50: e("Rear End", "Differential in the rear end."),
}
for n in range(28, 44):
    SUSPENSION[n] = e("Setting %d" % (n - 27), "A chassis setting of your choice (number).", 99999, -99999)

ENGINE_LOG = {
    0: e("Fuel System Type", "Number and type of carburetors, or fuel injection."),
    17: e("Comment", "Comment on the jetting."),
    20: e("Comparison Run #", "Run number of the run to compare jetting with.", 99999.001, 0),
    37: e("Dns Alt", "Density altitude of the comparison run (from its file).", 0, 0),
    38: e("D Dns Alt", "Dry density altitude of the comparison run (from its file).", 0, 0),
    39: e("Fuel Notes", "Notes on the fuel system."),
    101: e("Oil Type", "Engine oil type."),
    121: e("Launch Control", "Launch control used."),
    127: e("Shift Light", "Shift light on or off."),
    128: e("Trans Brake Used", "Was the trans brake used?"),
    129: e("Launch Method", "How the car was held on the line."),
    130: e("Timing Retard", "Timing retard used."),
}
ROWS = ["Front Pri.", "Front Sec.", "Rear Pri.", "Rear Sec."]
for i, row in enumerate(ROWS):
    ENGINE_LOG[1 + i] = e(row + " Jet", "Jet size, first column, " + row, 999, 0)
    ENGINE_LOG[5 + i] = e(row + " Jet 2", "Jet size, second column, " + row, 999, 0)
    ENGINE_LOG[9 + i] = e("P Vlv", "Power valve restriction diameter, inches, " + row)
    ENGINE_LOG[13 + i] = e(row + " Note", "Text for this row, up to 30 characters.")
    ENGINE_LOG[21 + i] = e("Comp " + row, "Jet of the comparison run, first column.", 0, 0)
    ENGINE_LOG[25 + i] = e("Comp " + row + " 2", "Jet of the comparison run, second column.", 0, 0)
    ENGINE_LOG[29 + i] = e("Sugg " + row, "Suggested jet for this weather, first column.", 0, 0)
    ENGINE_LOG[33 + i] = e("Sugg " + row + " 2", "Suggested jet for this weather, second column.", 0, 0)
    ENGINE_LOG[43 + i] = e("Comp P Vlv", "Power valve restriction of the comparison run, inches.", 0, 0)
ENGINE_LOG[18] = e("Float Level", "Float level setting.", 2, 0)
ENGINE_LOG[19] = e("Fuel Pressure, psi", "Fuel pressure in psi.", 150, 0)
ENGINE_LOG[40] = e("Idle Mixture, turns", "Idle mixture screw turns out.", 10, 0)
ENGINE_LOG[41] = e("Accel Pump Cam", "Accelerator pump cam number.", 99, 0)
ENGINE_LOG[42] = e("Squirter Size", "Pump squirter size.", 99, 0)
for c in range(16):
    ENGINE_LOG[47 + c] = e("Cyl %d Compression, psi" % (c + 1), "Cranking compression of cylinder %d, psi." % (c + 1), 400, 0)
for c in range(16):
    ENGINE_LOG[63 + c] = e("Cyl %d Leak Down, %%" % (c + 1), "Leak down of cylinder %d, percent." % (c + 1), 100, 0)
for n, cap in enumerate(["Int Lash, in", "Exh Lash, in", "Oil Used, qts", "Valve Spring Seat, lbs",
                         "Valve Spring Open, lbs", "Pushrod Length, in", "Piston to Valve, in",
                         "Deck Height, in", "Ring Gap, in", "Bearing Clearance, in", "Timing Chain Play, deg"]):
    ENGINE_LOG[79 + n] = e(cap, "Mechanical check: " + cap + ".", 1000, 0)
for n in range(90, 100):
    ENGINE_LOG[n] = e("Note %d" % (n - 89), "Mechanical check notes.")
for n, cap in enumerate(["Oil Pressure, psi", "Oil Temp, deg F"]):
    ENGINE_LOG[102 + n] = e(cap, cap + ".", 400, 0)
ENGINE_LOG[100] = e("Oil Weight", "Oil weight (number), for example 20 for 20W-50.", 70, 0)
ENGINE_LOG[104] = e("Water Temp, deg F", "Water temperature at the start of the run.", 300, 0)
ENGINE_LOG[105] = e("Oil Filter", "Oil filter used.")
ENGINE_LOG[106] = e("Water Pump Pulley", "Water pump pulley ratio.", 5, 0)
ENGINE_LOG[107] = e("Coolant", "Coolant used.")
ENGINE_LOG[108] = e("Plug Reading", "Plug reading, 0 (cold) to 10 (hot).", 10, 0)
ENGINE_LOG[109] = e("Plug Color", "Color of the plugs after the run.")
ENGINE_LOG[110] = e("Header Color", "Color of the header tubes.")
ENGINE_LOG[111] = e("EGT Avg, deg F", "Average exhaust gas temperature.", 2500, 0)
ENGINE_LOG[112] = e("EGT Spread, deg F", "Spread between hottest and coldest cylinder.", 1000, 0)
ENGINE_LOG[113] = e("Hot Cylinder", "Hottest cylinder.")
ENGINE_LOG[114] = e("Spark Plugs", "Spark plug type and heat range.")
ENGINE_LOG[115] = e("Gap", "Spark plug gap, inches.", 0.1, 0)
ENGINE_LOG[116] = e("Timing", "Total ignition timing.")
for n in range(117, 121):
    ENGINE_LOG[n] = e("Other Check %d" % (n - 116), "A check of your choice (number).", 99999, -99999)
for n, cap in enumerate(["Launch RPM", "1-2 Shift RPM", "2-3 Shift RPM", "3-4 Shift RPM", "4-5 Shift RPM"]):
    ENGINE_LOG[122 + n] = e(cap, cap + ".", 30000, 0)
ENGINE_LOG[123] = e("Shift Notes", "Notes on the shift points.")
ENGINE_LOG[124] = e("Rev Limiter Chip", "Rev limiter chip or setting.")
for n, cap in enumerate(["Runs on Engine", "Runs since Freshen", "Runs on Clutch", "Runs on Tires",
                         "Runs on Trans", "Total Revs x 1000"]):
    ENGINE_LOG[131 + n] = e(cap, cap + ".", 999999, 0)
for n in range(137, 140):
    ENGINE_LOG[n] = e("Revs Note %d" % (n - 136), "Notes on revs and runs.")

CLUTCH = {
    0: e("Clutch Type", "Production or racing centrifugal clutch."),
    1: e("# Discs", "Number of clutch discs.", 10, 0),
    2: e("# Floaters", "Number of floater plates.", 10, 0),
    3: e("Base Pressure, lbs", "Static (base) spring pressure, pounds.", 5000, 0),
    4: e("Counterweight, grams", "Counterweight per arm, grams.", 500, 0),
    5: e("Arm Setting", "Lever arm setting or position."),
    6: e("Air Gap, in", "Clutch air gap (stand height), inches.", 1, 0),
    7: e("Disc Wear, in", "Disc wear since the last measurement, inches.", 1, 0),
    8: e("Release RPM", "Clutch release (launch) RPM.", 20000, 0),
    9: e("Disc Material", "Disc material and make."),
}
CONVERTER = {
    0: e("Converter Make", "Converter make and model."),
    1: e("Diameter, in", "Converter diameter, inches.", 20, 0),
    2: e("Stall Speed, RPM", "Stall speed, RPM.", 12000, 0),
    3: e("Flash Stall, RPM", "Flash stall seen on the starting line, RPM.", 12000, 0),
    4: e("Lock-up", "Lock-up type, if any."),
}
USER_ROW = e("User Defined", "Enter most any type of data you want, either numbers or words.  If you right click on a title box (originally marked 'User Defined'), you can enter a Title for that particular data type, which will be now used for this and all past and future records.")
for r in range(10, 14):
    CLUTCH[r] = USER_ROW
for r in range(5, 14):
    CONVERTER[r] = USER_ROW

# Screen text files of the spec screens and the number of entries each covers.
SCREENS = [
    ("TEXT/help1.txt", LOGGER, 30),
    ("TEXT/help2.txt", ENGINE, 42),
    ("TEXT/help3dr.txt", COND, 19),
    ("TEXT/help3rr.txt", COND_RR, 19),
    ("TEXT/help3.txt", COND_DYNO, 19),
    ("TEXT/help6.txt", DYNO, 75),
    ("TEXT/help4.txt", VEHICLE, 19),
    ("TEXT/help5.txt", LOGBOOK, 51),
    ("TEXT/help6dr.txt", SUSPENSION, 55),
    ("TEXT/help8.txt", ENGINE_LOG, 140),
    ("TEXT/help2dr.txt", CLUTCH, 14),
    ("TEXT/help2drl.txt", CONVERTER, 14),
]


def write_screens():
    for path, entries, count in SCREENS:
        write(path, screen(entries, count))
    write("TEXT/UserDefn.orv", ["User Defined"] * 14)
    write("TEXT/UserCltc.orv", ["User Defined"] * 14)
    write("TEXT/UserConv.orv", ["User Defined"] * 14)


# ---------------------------------------------------------------------------------------------
# Plot-type files: fixed columns (short name 1-14, long name 16-42, exponent 44-48, code 51-55).

def row(short, long, exponent, code):
    assert len(short) <= 14 and len(long) <= 27 and "End" not in short + long
    return "%-14s %-27s %5d  %5d" % (short, long, exponent, code)


# Rows that a Korvalog II with its default layout can offer; channels 18-21 carry the shock
# travels and 22-23 the lateral and longitudinal accelerometers.
def drag_rows(graph):
    x = (lambda exponent: exponent) if graph else (lambda exponent: 0)
    return [
        row("Engine RPM", "Engine RPM", x(-2), 1),
        row("Vehicle MPH", "Vehicle Speed, MPH", x(0), 4),
        row("Accel Gs", "Acceleration, g's", x(1), 5),
        row("Feet", "Distance, feet", x(-1), 12),
        row("Drive RPM", "Drive (Driveshaft) RPM", x(-2), 3),
        row("Wheel RPM", "Undriven Wheel RPM", x(-2), 2),
        row("Whl Slip %", "Wheel Slip, %", x(0), 9),
        row("Slip % (neg)", "Wheel Slip, % (neg. form)", x(0), 11),
        row("Tq", "Torque (from Accel)", x(-1), 6),
        row("HP", "HP (from Accel)", x(-1), 7),
        row("Corr Tq", "Corr. Torque (from Accel)", x(-1), 16),
        row("Corr HP", "Corr. HP (from Accel)", x(-1), 17),
        row("Trans Ratio", "Measured Overall Ratio", x(1), 8),
        row("Trans Slip %", "Drivetrain Slip, %", x(0), 10),
        row("Gear #", "Gear Number", x(1), 14),
        row("Run #", "Run or Lap Number", x(1), 13),
        row("Run Time", "Run or Lap Time, sec", x(0), 15),
        row("Tq (Wt only)", "Torque, Wt and Aero only", x(-1), 18),
        row("HP (Wt only)", "HP, Wt and Aero only", x(-1), 19),
        row("Corr Tq (Wt)", "Corr. Torque, Wt and Aero", x(-1), 20),
        row("Corr HP (Wt)", "Corr. HP, Wt and Aero", x(-1), 21),
        row("Fuel Flow", "Fuel Flow", x(0), 24),
        row("Combined Gs", "Combined Gs (Lat and Long)", x(1), -21),
        row("Ack Steer", "Ackermann Steer Angle, deg", x(0), -21),
        row("Slip Ang", "Slip Angle, deg", x(0), -21),
        row("RF Shock Vel", "RF Shock Velocity, in/sec", x(0), -17),
        row("LF Shock Vel", "LF Shock Velocity, in/sec", x(0), -18),
        row("RR Shock Vel", "RR Shock Velocity, in/sec", x(0), -19),
        row("LR Shock Vel", "LR Shock Velocity, in/sec", x(0), -20),
    ]


def dyno_rows(graph):
    x = (lambda exponent: exponent) if graph else (lambda exponent: 0)
    return [
        row("Engine RPM", "Engine RPM", x(-2), 1),
        row("Dyno RPM", "Dyno Wheel RPM", x(-2), 2),
        row("RPM/sec", "Acceleration, RPM/sec", x(-2), 5),
        row("Tq", "Observed flywheel Torque", x(-1), 6),
        row("HP", "Observed flywheel HP", x(-1), 7),
        row("Corr Tq", "Corrected flywheel Torque", x(-1), 16),
        row("Corr HP", "Corrected flywheel HP", x(-1), 17),
        row("BSFC", "Brake Specific Fuel, lb/hph", x(1), 23),
        row("Fuel Flow", "Fuel Flow", x(0), 24),
        row("Run #", "Pull Number", x(1), 13),
        row("Run Time", "Pull Time, sec", x(0), 15),
    ]


def write_plot_types():
    write("CALC/EZPLOT.CLC", drag_rows(True) + ["End"])
    write("CALC/REPTSPC.CLC", drag_rows(False) + ["End"])
    write("CALC/IDEZPLOT.CLC", dyno_rows(True) + ["End"])
    write("CALC/IDREPTSP.CLC", dyno_rows(False) + ["End"])


# ---------------------------------------------------------------------------------------------
# Calculation Menu definitions.

def menu(caption, explanation, groups, button_row):
    """groups: [(caption, [input])], input = ("cmb", caption, [choices]) or (caption, hi, lo)."""
    lines = [caption, "Result", "1", "-1", "0", "Explanation", explanation[0],
             str(len(explanation[1])), " ".join(explanation[1]), "0"]
    counts = [len(g[1]) for g in groups] + [0]
    lines.append("%d, %d, %d, %d" % (button_row, len(groups), counts[0], counts[1]))
    for group_caption, inputs in groups:
        lines.append(group_caption)
        for item in inputs:
            if item[0] == "cmb":
                lines.append("cmb" + item[1])
                lines.append(str(len(item[2])))
                lines += item[2]
            else:
                lines.append(item[0])
                lines.append("%s, %s" % (num(item[1]), num(item[2])))
    return lines


GRAPH_TYPES = ["Standard Graph (Data vs X Axis)", "Histogram, Time at RPM, sec",
               "Histogram, Time at RPM, sec (Accels only)", "Histogram, Time at RPM, %",
               "Histogram, Time at RPM, % (Accels only)", "Shock Velocity Histogram, sec",
               "Shock Velocity Histogram, %"]
FILTERS = ["None", "Light", "Medium", "Heavy"]
RPM_STEPS = ["100", "200", "250", "400", "500", "1000"]
HISTOGRAM_GROUP = ("Histogram Settings", [
    ("cmb", "Histogram RPM Increment", RPM_STEPS),
    ("Histogram, Starting RPM", 20000, 0),
    ("Histogram, Ending RPM", 30000, 3000),
])
SELECT_NOTE = ("Data Selected", ["Choose up to 8 types of data from the list."])


def report_menu(types, bases):
    return menu("Report Settings", ("Data to Report", ["Choose up to 8 types of data from the list."]), [
        ("What To Report", [
            ("cmb", "Report Type", types),
            ("cmb", "Time or RPM Report", bases),
            ("cmb", "Run or Lap to Report", ["All Data"]),
            ("cmb", "Average, Max or Min", ["Average", "Maximum", "Minimum"]),
        ]),
        ("Range and Increments", [
            ("Starting RPM", 99999, 0),
            ("Ending RPM", 99999, 0),
            ("RPM Increment", 99999, 0),
            ("cmb", "Time Zero at", ["Start of Run", "Start of Recording"]),
            ("cmb", "Show Average of a Range", ["Yes", "No"]),
            ("Range Start", 99999, 0),
            ("Range End", 99999, 0),
        ]),
    ], 11)


def write_menus():
    write("CALC/graph.CLC", menu("Graph Settings", SELECT_NOTE, [
        ("What To Graph", [
            ("cmb", "Graph Type", GRAPH_TYPES),
            ("cmb", "X Axis (Horizontal)", ["Engine RPM", "Time, sec", "Distance, ft"]),
            ("cmb", "Run or Lap to Graph", ["All Data"]),
            ("cmb", "Data Filtering", FILTERS),
        ]),
        HISTOGRAM_GROUP,
    ], 7))
    write("CALC/IDgraph.CLC", menu("Graph Settings", SELECT_NOTE, [
        ("What To Graph", [
            ("cmb", "X Axis (Horizontal)", ["Engine RPM", "Time, sec"]),
            ("cmb", "Pull to Graph", ["All Data"]),
            ("cmb", "Data Filtering", FILTERS),
            ("cmb", "Grid Lines", ["Yes", "No"]),
        ]),
        HISTOGRAM_GROUP,
    ], 7))
    write("CALC/report.CLC", report_menu(
        ["Standard Report (Time, RPM or Distance)", "Segment Time Analysis", "Comparison Report",
         "Performance Summary"],
        ["RPM", "Time", "Distance, ft", "Distance, ft (each increment)"]))
    write("CALC/IDreport.CLC", report_menu(
        ["Standard Report (Time, RPM or Speed)", "Accel Summary", "Comparison Report",
         "Performance Summary"],
        ["RPM", "Time", "MPH", "KPH"]))
    write("CALC/TrackMap.CLC", menu("Track Map Options", ("Track Map", ["Settings of the track map panel."]), [
        ("Track Map Panel", [
            ("cmb", "Engine Sound", ["Off", "On"]),
            ("Friction Circle Full Scale, g", 5, 0.5),
            ("cmb", "Steering Display", ["Normal", "Reversed"]),
            ("Animation Step, rows", 500, 1),
        ]),
    ], 4))


# Report-type records: name, then x basis, averaging, most data columns, kind
# (0 plain, 1 segment times, 2 lap summary, 3 comparison, 4 special text).
REPORT_TYPES = [
    ("Standard Report (Time, RPM or Distance)", 1, 1, 8, 0),
    ("Standard Report (Time, RPM or Speed)", 0, 1, 8, 0),
    ("Segment Time Analysis", 2, 1, 4, 1),
    ("Accel Summary", 0, 1, 8, 0),
    ("Comparison Report", 1, 1, 8, 3),
    ("Performance Summary", 1, 1, 8, 4),
    ("Lap Summary, Averages", 1, 1, 8, 2),
    ("Lap Summary, Maximums", 1, 2, 8, 2),
    ("Lap Summary, Minimums", 1, 3, 8, 2),
    ("Lap Summary, Avg+Max+Min", 1, 1, 8, 2),
]


def write_report_types():
    lines = []
    for name, *values in REPORT_TYPES:
        lines.append(name)
        lines += [str(v) for v in values]
    lines += ["End", "0", "0", "0", "0"]
    write("TEXT/REPTSPC", lines)


# ---------------------------------------------------------------------------------------------
# Example transmissions: 34 lines of notes, then 8 lines per example.

TRANSMISSIONS = [
    ("Auto, 2 Speed Drag", 9, [1.76, 1.00]),
    ("Auto, 2 Speed Drag, Low Gear", 9, [1.94, 1.00]),
    ("Auto, 3 Speed Heavy Duty", 10, [2.48, 1.48, 1.00]),
    ("Auto, 3 Speed Light Duty", 10, [2.52, 1.52, 1.00]),
    ("Auto, 3 Speed Wide Ratio", 10, [2.74, 1.54, 1.00]),
    ("Auto, 3 Speed Close Ratio", 10, [2.45, 1.45, 1.00]),
    ("Auto, 4 Speed Overdrive", 10, [2.48, 1.48, 1.00, 0.75]),
    ("Auto, 4 Speed Overdrive, Low", 10, [3.06, 1.63, 1.00, 0.70]),
    ("4 Speed Manual, Close Ratio", 4, [2.20, 1.64, 1.28, 1.00]),
    ("4 Speed Manual, Wide Ratio", 4, [2.52, 1.88, 1.46, 1.00]),
    ("4 Speed Manual, Heavy Duty", 4, [2.64, 1.75, 1.33, 1.00]),
    ("5 Speed Manual, Overdrive", 4, [2.95, 1.94, 1.34, 1.00, 0.73]),
    ("5 Speed Clutchless Drag", 3, [2.32, 1.62, 1.26, 1.00, 0.84]),
    ("6 Speed Manual, Overdrive", 4, [2.66, 1.78, 1.30, 1.00, 0.74, 0.50]),
    ("3 Speed Planetary Drag", 3, [1.90, 1.35, 1.00]),
]


def write_transmissions():
    notes = [
        "Example transmissions of the Vehicle Specs screen.",
        "",
        "The first 34 lines of this file are notes; the program skips them.",
        "After them each example takes 8 lines:",
        "  1  its name (a name beginning with Auto has a torque converter,",
        "     any other a clutch)",
        "  2  the position of its efficiency in the Efficiency list",
        "     (0 = 100, 1 = 98, 2 = 97, 3 = 96, 4 = 95, 5 = 94, 6 = 93,",
        "      7 = 92, 8 = 91, 9 = 90, 10 = 88, 11 = 86, 12 = 85 percent)",
        "  3  to 8: the ratios of gears 1 to 6, 0 for a gear it does not have",
        "",
        "You may add your own transmissions at the end of the file in the",
        "same form.  Keep the name short enough to read in the list.",
    ]
    notes += [""] * (34 - len(notes))
    lines = list(notes)
    for name, efficiency, ratios in TRANSMISSIONS:
        lines.append(name)
        lines.append(str(efficiency))
        lines += ["%.2f" % r for r in ratios] + ["0"] * (6 - len(ratios))
    write("exmp/TRANS", lines)


# ---------------------------------------------------------------------------------------------
# Standard Korvalog II configuration images, one byte value per line. The image is four equal
# blocks; the last byte of each block makes that block's byte sum a multiple of 256. Payload
# (the bytes outside the block checksums, in order): "K", "V", layout version 1, segments,
# rate choice, engine RPM filtering, engine pulses per revolution, 0, then 31 channel entries of
# 6 bytes (enabled, kind, pulses per revolution, program number, samples/sec low, high byte);
# kinds: 0 engine RPM, 1 frequency, 2 analog, 3 std internal thermocouple, 4 switch, 5 timer.

def config_image(size):
    block = size // 4
    payload = [75, 86, 1, 1, 1, 0, 4, 0]
    kinds = [0] + [1] * 4 + [2] * 20 + [4] * 4 + [5] * 2
    for n, kind in enumerate(kinds, start=1):
        enabled = 1 if n == 1 else 0
        rate = 100
        payload += [enabled, kind, 1 if kind in (0, 1) else 0, n, rate & 255, rate >> 8]
    capacity = 4 * (block - 1)
    assert len(payload) <= capacity
    payload += [0] * (capacity - len(payload))
    image = []
    for b in range(4):
        part = payload[b * (block - 1):(b + 1) * (block - 1)]
        part.append((256 - sum(part) % 256) % 256)
        image += part
    assert len(image) == size and sum(image) % 256 == 0
    return image


def write_config_images():
    for size in (316, 324, 984):
        write("TEXT/KVLIIConfig.%d" % size, [str(v) for v in config_image(size)])


# ---------------------------------------------------------------------------------------------
# Help pages and documents.

def page(title, *paragraphs):
    """Line 1 the title; each paragraph one line; an empty paragraph ends a paragraph."""
    lines = [title]
    for p in paragraphs:
        lines.append(p if p else " ")
    return lines


HELP = {}


def help_topic(stem, pages):
    for n, p in enumerate(pages):
        HELP["TEXT/%s%d.txt" % (stem, n)] = p


help_topic("helpmn", [
    page("Main Screen", "The Main Screen shows the current test: its summary, its runs and its comments.",
         "", "Click on 'Graph' or 'Report' to see the data, 'File' to open, save or start a new test.", ""),
    page("Main Screen (2)", "The buttons along the top open the spec screens: Korvalog, Engine, Vehicle,",
         "Track Conds and Log Book. Changes are saved with the test.", ""),
    page("Main Screen (3)", "The Run list chooses which run (or lap) the summary and graphs use.",
         "Test Comments are kept with the test; type anything that helps you remember the run.", ""),
])
help_topic("helpgr", [
    page("Graph Settings", "Choose the Graph Type, the X Axis and the run to graph, then up to 8 types",
         "of data from the list and click on 'Make Graph'.", ""),
    page("Graph Settings (2)", "RPM graphs need a single run, because data at the same RPM from",
         "different parts of the recording would be averaged together.", ""),
    page("Graph Settings (3)", "Histograms show how long the engine spent in each RPM band, or how",
         "fast the shocks moved. Choose the increment, the starting and the ending value.", ""),
])
help_topic("helprp", [
    page("Report Settings", "Choose the Report Type, whether the report steps by RPM, time or distance,",
         "the run, and up to 8 types of data, then click on 'Make Report'.", ""),
    page("Report Settings (2)", "Starting, Ending and Increment set the rows of the report. Time and RPM",
         "reports average the data over each increment.", ""),
    page("Report Settings (3)", "Save a report layout you use often with 'Open/Edit/Save These Settings'.", ""),
])
help_topic("helpgs", [
    page("Graph Screen", "Move the cursor with the mouse or the arrow keys to read the values of every",
         "curve. Drag a box to zoom in; 'Full View' zooms out.", ""),
    page("Graph Screen (2)", "Overlay up to 8 tests or runs with 'Add Test'. Each curve keeps its colour in the legend.", ""),
])
help_topic("helprs", [
    page("Report Screen", "The report lists the chosen data at each increment. Click on 'History Log' or",
         "'Multiple Tests' to compare tests side by side.", ""),
    page("Report Screen (2)", "Print the report or copy it to another program from the File menu.", ""),
])
help_topic("helpdl", [
    page("Download", "Plug the Korvalog into the serial port chosen in the Korvalog specs and turn it on.",
         "The program finds the box, reads its memory and saves the data as a new test.", ""),
    page("Download (2)", "If the box is not found, check the cable, the power and the Com Port in the",
         "Korvalog specs, then try again.", ""),
])
help_topic("helpcr", [
    page("Current Readings", "Shows what every channel reads right now. Use it to check sensors before a run.", ""),
    page("Current Readings (2)", "Readings are converted with each channel's calibration. Filtering smooths noisy signals.", ""),
])
help_topic("helpws", [
    page("Weather Station", "Reads barometer, temperature and humidity from the weather station and fills in",
         "the Track Conds. Calibrate the station against a trusted barometer and thermometer.", ""),
    page("Weather Station (2)", "The calibration can be kept for all future testing or for this test only.", ""),
])
help_topic("helpkv", [
    page("Korvalog Specs", "Set the Korvalog type, its com port and, for each channel, whether it is used,",
         "its Data Name and its Sensor and Calibration.", ""),
    page("Korvalog Specs (2)", "Click on a cell of the grid to change it. Save the specs as the Master Korvalog",
         "Specs so every new test starts with them.", ""),
    page("Korvalog Specs (3)", "For a Korvalog II, the program can compare and send the configuration to the box.", ""),
])
help_topic("helpdy", [
    page("Dyno Specs", "Enter the sizes and materials of the dyno's inertia wheel sections; the program",
         "computes the inertia and the safe RPM limit.", ""),
    page("Dyno Specs (2)", "Coast-down readings let the program add the dyno's own losses to the power.", ""),
])
help_topic("helphl", [
    page("History Log", "Lists the tests you opened most recently. Double click a test to open it, or",
         "search the list by name, date, track or specs.", ""),
])
help_topic("helppf", [
    page("Preferences", "Preferences set how the program works for you: units, formats, what the main",
         "screen shows and which help tips appear.", ""),
    page("Preferences (2)", "Units: English or Metric. Specs saved in the other system are converted when opened.", ""),
    page("Preferences (3)", "Torque and power units, display multipliers and the RPM increment of the main screen.", ""),
    page("Preferences (4)", "Match Time Slip chooses whether the program corrects the recorded distance to agree",
         "with the time slip.", ""),
    page("Preferences (5)", "Restart Showing Help Tips brings back every tip you turned off.", ""),
])
for section, name in [(1, "Korvalog Specs"), (2, "Engine Specs"), (3, "Track Conditions"),
                      (4, "Vehicle Specs"), (5, "Log Book"), (6, "More Suspension"),
                      (8, "Engine Log Book"), (9, "Records")]:
    help_topic("helpi%d-" % section, [
        page(name, "Click on a caption to see its help text below the entries. Enter or the down arrow",
             "moves to the next entry, the up arrow to the previous one.", ""),
        page(name + " (2)", "Numbers outside their normal limits are refused with a warning and the previous",
             "value is put back. Everything is saved with the test when you leave the screen.", ""),
    ])
help_topic("BOXERR", [
    page("Korvalog Not Responding",
         "The program could not talk to the Korvalog. Check, in this order:", "",
         " 1. The Korvalog has power (its light is on).",
         " 2. The serial cable is plugged in at both ends.",
         " 3. The Com Port in the Korvalog specs is the port the cable is on.",
         " 4. No other program is using that port.",
         " 5. Turn the Korvalog off for 5 seconds, turn it back on, and try again.", ""),
])
help_topic("WARNING", [
    page("WARNING",
         "Racing and dyno testing are dangerous. The results of this program are estimates from",
         "the data you record and the specs you enter; they can be wrong.", "",
         "Never operate a vehicle or a dyno beyond safe limits because of a number shown here.",
         "Do not work on the logger or its wiring while the vehicle or dyno is running.", ""),
])

TRACK_MAP_HELP = [
    "The Track Map is drawn from the vehicle speed and the lateral (L/R) accelerometer of one lap.",
    "The program closes the lap so the end meets the start; a lap that is not a full lap draws a",
    "distorted map.",
    "",
    "Click on the map or on the Friction Circle to move the cursor; the graph's cursor follows.",
    "Run animates the cursor around the lap, Stop ends it, Options sets the friction circle scale,",
    "the animation step and the steering display.",
    "",
    "Segments split the lap at the points where the car changes from braking to accelerating.",
    "Edit them on the map and save the layout by name to use it for other laps of the same track.",
]

FLYWHEEL_WARNING = [
    "INERTIA WHEEL SAFETY",
    "",
    "The largest diameter in your dyno system is <D> inches.",
    "It is recommended that you do not exceed <LIMIT> RPM with this diameter.",
    "",
    "A spinning steel disc stores a great deal of energy. If it fails, pieces leave it at about",
    "the speed of its rim. The safe speed depends on the material, how the disc is made and",
    "mounted, its balance and its hub. Poorly designed systems should",
    "definitely NOT exceed <LOW> RPM, while well designed",
    "systems can operate safely to RPMs of <HIGH> RPM or higher.",
    "",
    "<CHASSIS>That means do not test a vehicle to more than <MPH> MPH on its speedomenter.",
    "",
    "Have your design checked by a qualified engineer, keep people out of line with the wheels,",
    "and use a scatter shield.",
]

README = [
    "Korvalog Analyzer - Recent Changes",
    "==================================",
    "",
    "Version 3.2",
    "",
    "- Tests open from Windows and Linux folders alike; file names are found whatever their case.",
    "- Every save goes through a temporary file, so a crash never leaves half a test on disk.",
    "- Example tests in the EXAMPLES folder of the test library, each saved by its own type of",
    "  the program: quarter-mile passes of both logger generations (one download holding three",
    "  passes) and an in-car acceleration pull for Drag Racing, road courses timed by the lap",
    "  beacon for Road Racing / Circle Track, and an engine pull on an inertia dyno for Dyno.",
    "  The program opens one of its own type when it starts for the first time.",
    "- Example transmissions and body types in the Vehicle Specs screen.",
    "",
    "Getting started",
    "",
    "1. Click on Korvalog at the top of the Main Screen and set your Korvalog type, its com port",
    "   and its channels. Save them as the Master Korvalog Specs.",
    "2. Enter your engine and vehicle specs and save them by name.",
    "3. Click on File, New Test to download your first run.",
]


def write_help():
    for path, lines in HELP.items():
        write(path, lines)
    write("TEXT/TrackMapHelp.txt", TRACK_MAP_HELP)
    write("FlywheelWarning.txt", FLYWHEEL_WARNING)
    write("readme.doc", README)


def main():
    write_lists()
    write_screens()
    write_plot_types()
    write_menus()
    write_report_types()
    write_transmissions()
    write_config_images()
    write_help()
    return 0


if __name__ == "__main__":
    sys.exit(main())
