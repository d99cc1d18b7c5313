// marker/command: the automatic lay, the commands of the window AutoFrm.
//
// What it tries. Each piece to lay is tried in every turn its rules allow
// (its stock turn, and the rules' 180 degrees or +a / -a; a turn the "Fix
// Direction" setting refuses is never made). For each turn the rows of
// marker/placement/auto_pack.h find the place with the smallest rightmost x,
// then the lowest y, over every height of the fabric (or of each bed), holes
// behind the front included; the best turn wins by the same measure. The
// piece is then pushed to contact (BumpPiece at 0, 30, then 0 degrees); a
// push that would leave it overlapping a piece or the fabric is taken back.
// Matching moves the place as a hand drop does, kept only where the matched
// place overlaps nothing. A piece that fits nowhere within the length limit
// (and its beds) stays in stock.
//
// In what order. First the range groups, each one block whose members keep
// their places relative to each other (a block too tall or too long for the
// band the lay keeps off the edges, its members pushed to both edges or to
// both ends of a bed, lies at the height it lay, within the bed's own ends);
// then the pieces in stock by descending area (equal areas by piece
// number), each "ReArrange" moving the pieces of its kind to the place it
// names among the kinds. "Large Only" and "No Laying" leave kinds out.
//
// What it keeps. A lay is tried with five cuts of the rows ("Start Lay",
// up to 400 pieces, also with each cut weighing the gap a place leaves
// behind it, at two weights: a place that leaves a hole counts as lying
// further right) and then in a few laying orders searched from its own (a
// piece moved to an earlier place, laid as the best of those tries was);
// the try with the most pieces laid, then the shortest, is kept. "Start
// Lay" also lays by the exact fill of marker/placement/nofit_fill.h on its
// own threads beside the rows (one thread fewer than its search's): the
// pieces in the same order and turns, each at the corner of its free place
// found by nofit polygons, at four weights of the gap left behind (the
// rows' three and a quarter), then orders searched from the best as many rounds as the pieces
// and their corners give; its lay is a try like the others where every
// piece lies well by the program's own tests and the exact intersection. A
// set with a range group to lay as a block or with matches lays by the rows
// alone.
// "Start Lay" first returns every laid piece to stock (the rules stay) and
// lays them all, then shortens that lay by a short run of the search below,
// its trials side by side on the threads of the panel's setting (unset, one
// a core, at most four), each trial's work fixed by the points of the
// outlines laid (the same marker and threads, the same lay; the clock cuts
// it only on a busy machine, at 1.7 s from the command's start); the
// shortest trial's lay is kept, the first on a tie, and a lay the search
// cannot better stays.
// "Optimal" lays by the rows as "Start Lay" but without the lays that weigh
// gaps (its long search starts from the plain rows); "Continue" lays what is in
// stock about what lies. Both then shorten that lay by the search of
// marker/placement/strip_search.h for the time of the panel's box "Time"
// (AutoLayState::SearchSeconds, 60 s unless set) on every core: the laid
// pieces move and take the other turns their rules allow; the members of
// a range group, and the pieces a match binds, move as one (a group turns
// as one where every member's rules allow the turn; matched pieces keep
// their turns, and keep their places where the match ties them to the
// fabric's checks or, on slanted fabric, along x), a piece with an overlap
// allowance may overlap the others by it and no more, as a hand drop lets
// it (its outline, every edge moved in by half the allowance, overlaps
// nothing; the whole outline stays on the fabric), and with beds only the pieces of the last bed that holds any
// move, within it. The best lay so
// far is shown with its length and efficiency while it runs; Escape, or
// the command ended, stops it keeping that lay; a lay the program's overlap
// test or an exact intersection refuses is never shown or kept. It
// then asks before each of at most two extra passes: a pass lays again
// with every kind also turned 180 degrees where allowed, the second taking
// the pieces by descending height, searches many more orders, and then
// shortens that lay by the search for one more budget of the panel's time;
// the pass is kept only when it is better. Escape during a pass ends the
// command, keeping the better of the pass's best and the lay before it. A
// lay writes no undo step and empties the undo ring; it marks the marker
// changed, updates the length and tells how many pieces stay in stock.
// Window events run between pieces: a command ended meanwhile (CmmdToolbar
// 27) stops the lay after the piece in hand, keeping what is laid.
#pragma once

namespace marker {
struct Program;
}

namespace marker::command {

// The command of MarkerCommandKeyword with the step values: the rule
// commands ("Auto_Rever180", "Auto_ReverFix", "Auto_Rotation",
// "Auto_RotFix", "Auto_ReleaseRt", "Auto_LargeOnly", "Auto_NoLay",
// "Auto_ReArrange", "Auto_ReleaseCd"), the range groups ("Auto_StartRangeGp",
// "Auto_EndRangeGp", "Auto_ReleaseGp") and the lays ("Auto_StartLay",
// "Auto_Optimal", "Auto_ContiLay"). Before any of them the rules are
// prepared when they are not (after a reset of the assortment); any other
// keyword, the empty one included, only prepares.
void RunAutoMarkCommand(Program& p);

// Whether a rule of the automatic lay is set: a turn, a kind left out,
// "Large Only", a "ReArrange" or a range group.
bool AutoLayRulesSet(const Program& p);

// Whether no two laid pieces share more than 1e-5 of the smaller one's
// area beyond their allowances, by exact intersection of their outlines (on
// integers of a millionth of a unit), each with its edges moved in by half
// its allowance: the last word on every lay, the search's and the fill's.
bool LaidPiecesApart(Program& p);

// The engine's row of every "Auto_" keyword and the piece pick of "Start
// Range" (step code 72).
void RegisterAutoLay(Program& p);

}  // namespace marker::command
