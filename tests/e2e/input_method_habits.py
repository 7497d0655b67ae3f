# SPDX-License-Identifier: GPL-3.0-or-later
"""Each input method's habits and each set-up's, as docs/input-methods.json
describes them once for every test that needs them: there, each habit says
why it is known."""

import json
import os

HABITS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "input-methods.json")

with open(HABITS_FILE, encoding="utf-8") as file:
    _HABITS = json.load(file)

# The value of keepsTheCode for an input method that keeps a code through every cut.
EVERY_CUT = "every cut"


def input_method_habit(input_method, habit, default=None):
    """What the file says of `habit` for `input_method`, or `default` if it says nothing."""
    return _HABITS["inputMethods"].get(input_method, {}).get(habit, {}).get("value", default)


def setup_habit(setup, habit, default=None):
    """What the file says of `habit` for the set-up `setup`, or `default` if it says nothing."""
    return _HABITS["setups"].get(setup, {}).get(habit, {}).get("value", default)
