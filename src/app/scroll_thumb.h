#pragma once

namespace tollimar {

// The arithmetic of the main window's own scroll bars. The grid reports its
// scroll position on a scale of 0 to 127, or -1 when it cannot scroll that
// way; a bar places its thumb in the free part of its track (the track's
// length less the thumb's) in proportion to it.

inline constexpr int kScrollScale = 127;

// The grid's position on the 0..127 scale for a scroll value within
// minimum..maximum; -1 when the range is empty (nothing to scroll).
int ScrollScalePosition(int value, int minimum, int maximum);

// The scroll value for a position on the 0..127 scale (the nearest value;
// positions outside the scale are held to it).
int ScrollValueAt(int position, int minimum, int maximum);

// Where the thumb starts: the whole part of free track length x position /
// 127; 0 when that is negative (no free track, or the position is -1).
int ThumbOffset(int track_length, int thumb_length, int position);

// The grid position for a thumb dragged to `offset`: the whole part of
// offset / free track length x 127; 0 when the track has no free length.
int PositionAtThumbOffset(int offset, int track_length, int thumb_length);

// A dragged thumb's offset: the cursor less where the thumb was grabbed,
// kept within the free track.
int DraggedThumbOffset(int cursor, int grab, int track_length, int thumb_length);

}  // namespace tollimar
