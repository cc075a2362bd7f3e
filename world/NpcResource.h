#pragma once
// The front and back sheets of one NPC graphic, filled in stages by the NPC
// cache; the sheets come with the graphics supply.

class NpcResource {};
