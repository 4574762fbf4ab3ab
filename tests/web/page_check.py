"""The window's figures that the page's checks expect, as the desktop window shows them.

tests/web/rules_page_check.py reads them from here: the default sheet's DPS, the DPS with the
Dexterity typed as 9000 and as 8001, and ring 1's line with CC 5.5 chosen from its list.
"""

DEFAULT_DPS = "ScreenDPS: 679995.00"
DEXTERITY_9000_DPS = "ScreenDPS: 763945.00"
DEXTERITY_8001_DPS = "ScreenDPS: 680078.94"
RING1_CC_55 = "Ring 1: Replace CC (losing 6.60% damage)"
