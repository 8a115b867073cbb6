// The tracer's limits in one place. Lengths are in units of the measured
// line width (w, 0 for a filled shape) and of the candidate's own chord (c),
// with a floor in pixels where a picture's own grain sets one.
#pragma once

#include <cstddef>

namespace tv {

struct TraceTuning {
    // --- What a profile looks like.

    // Chord at least max(minChordPixels, minChordWidths * w): below about 40 px
    // a profile's nose and tail are a few pixels and no trace of it is worth a
    // cutter's time; 12 widths keep a thick pen's blob or a letter's stroke out.
    double minChordPixels = 40.0;
    double minChordWidths = 12.0;
    // The deepest section across the chord at most this share of it: the
    // thickest real sections (struts, thick roots) stay near 0.25; a disc,
    // a square or a letter is near 1.
    double maxThicknessShare = 0.4;
    // The thickness between a twentieth and a tenth of the chord from the
    // thinner end at most this share of the same at the other end: a tail
    // against a nose (0.14 to 0.64 on the sixteen profiles drawn every way
    // the tests draw them, a drawn line's width included); an ellipse, a bar
    // or a dash has two alike ends (1).
    double maxTailToNose = 0.7;
    // The turning of the outline, walked in steps of max(2 w, c / 25, 1.5
    // px) (a twenty-fifth of the chord: a spar notch is mostly stepped
    // over), swings under a quarter radian left out, in all its absolute
    // value at most 2 pi plus this many radians: a clean profile turns once
    // round with up to 1.5 more on a cambered lower surface; four spar
    // notches of 2 to 6 % of the chord add 3 to 12; grain or a blob's
    // zigzag turn round many times.
    double maxExtraTurning = 14.0;
    // No bend sharper than this many radians over a twentieth of the chord
    // away from the ends (the nose and tail): a spar notch 6 % of the
    // chord wide bends 1.2; a letter's corner or a spike bends more.
    double maxSurfaceBend = 1.6;
    // The candidate's boundary, holes included, at least this share of the
    // boundary of all the picture's ink: one blob among thousands is grain,
    // while a rib of chord 1500 on an A4 page of text at 300 dpi still makes
    // about 1.3 % of it.
    double minInkShare = 0.002;
    // An open line is bridged only when it is at least this share: bridging
    // costs a dozen retraces of its box, and a fragment of the profile is
    // most of the ink (a cluster of grain is not).
    double minOpenLineShare = 0.02;
    // Running along the picture's border (within a pixel of it) for more than
    // max(edgeRunPixels, edgeRunWidths * w, edgeRunChord * c): cut by the
    // border, whose straight edge would be traced as a surface.
    double edgeRunPixels = 6.0;
    double edgeRunWidths = 3.0;
    double edgeRunChord = 0.01;

    // --- Several profiles.

    // Candidates whose chord is at least this share of the largest's are
    // comparable (a tapered wing's tip rib against its root: 0.4 to 1):
    // with no pick, two or more are a question for the user.
    double comparableChordShare = 0.3;
    // A drawn line round two insides each at least this share of the
    // larger: two profiles that touch, never traced as one loop round both.
    double touchingHoleShare = 0.2;

    // --- Broken lines.

    // An open line is tried for bridging before any closed candidate when
    // its extent is more than this many times the candidate's chord (a
    // letter beside a broken profile), and is a curve, not a straight
    // stroke, when it spans at least curvedOpenWidths widths across its
    // own length.
    double openLineFirst = 2.0;
    double curvedOpenWidths = 4.0;
    // A blunt tail left open: the two ends of the open line joined by a
    // straight line when they are at most this share of its extent apart
    // (a blunt tail is 0.5 to 3 % of the chord).
    double openTailShare = 0.06;

    // --- Square corners (a rib template's spar notches) kept by the smoothing.

    // The turn at a corner, in radians: at least 60 degrees, more than a
    // window of the smoothing may bend round, and at most 150: a notch's
    // corner turns 90, a sharp tail more than 150 (its wedge is under 30)
    // and is left to the tail's own stage.
    double cornerMinTurn = 1.05;
    double cornerMaxTurn = 2.6;
    // The first pixels from a corner are not looked at (px): a blur or a
    // round pen rounds it over about that much (a 3 px pen's outside bends
    // over 1.5 px, the blur of a photo at sigma 1 over 1.2).
    double cornerRoundPixels = 1.0;
    // Past them, each side is a straight line for at least this many px,
    // up to the longer length fitted: a notch 1.2 % of a chord of 300 px
    // deep, plus 2 px, has 5.6 px walls.
    double cornerSidePixels = 1.5;
    double cornerSideLongPixels = 24.0;
    // A side shorter than this (px) must run to another corner, as a
    // notch's wall does: a bump or a bridged gap's tent bends back into
    // the line it sits on, a notch's mouth runs on along the surface.
    double cornerLongSidePixels = 8.0;
    // How far a side's points stray from its line (px), RMS and at worst:
    // a one-bit staircase strays half a pixel (RMS 0.29), a photo's grain
    // a few tenths; a nose's sides bend away further.
    double cornerSideRms = 0.3;
    double cornerSideWorst = 0.7;
    // The outline passes within this many px of where the two sides meet:
    // a square corner rounded by the blur, the threshold or the pen passes
    // 0.6 to 1.35 px off it (the inner corner of a notch's bottom in a
    // photo the most); a rounder bend is a curve, smoothed as such.
    double cornerReachPixels = 1.5;
    // No corner within max(cornerEndPixels, cornerEndChord * c) of the
    // outline's two ends: the nose and the tail are curves, smoothed as such.
    double cornerEndPixels = 6.0;
    double cornerEndChord = 0.03;

    // --- Marks touching the outline (text, a speck, an arrow's head).

    // A mark is cut off where it meets the outline when its neck is at most
    // this share of the chord (text 60 px high lies along the outline over
    // a letter's bar, some 45 px: 2.3 % of a 2000 px chord) and the outline
    // round it at most this share (four such letters); a longer touch is a
    // line running along the outline, and is refused.
    double markNeckChord = 0.03;
    double markArcChord = 0.5;
    // A drawn line's outside is clean where it lies within the line's width
    // and max(markCleanPixels, markCleanWidths * w) of its inside: the
    // staircases of both edges.
    double markCleanPixels = 0.75;
    double markCleanWidths = 0.25;
    // A line at least this share of whose outside lies its width from its
    // inside is even (a pen, a print: over 0.9; a pencil's under): there a
    // line joined along it over more than a neck, thickening it, is refused.
    double markEvenShare = 0.8;
    // A run longer than a neck is a line along the outline only where it
    // thickens the line by at least max(markAlongPixels, markAlongWidths * w)
    // somewhere: a leader beside a 3 px line adds 2 to 3 px, a one-pixel
    // line drawn level and blurred under 1 px.
    double markAlongPixels = 1.25;
    double markAlongWidths = 0.4;
    // On a filled shape a bump is a mark when the outline round it is this
    // many px longer than its neck (a speck of 3 px makes 4; a staircase's
    // step, a photo's grain under 1).
    double markExcessPixels = 4.0;
    // The outline on both sides of a neck turns by at most this many radians
    // from one side to the other and from the neck's own direction (the
    // surface there is smooth), and the neck's ends lie within
    // markOffNeckPixels of the straight line the two sides carry on:
    // otherwise one end lies on the mark, not on the surface.
    double markTurnRadians = 0.5;
    double markOffNeckPixels = 1.5;
    // Once cut, no inward corner sharper than this many radians over 3 px
    // is left: a piece of a mark left on the outline makes one where it
    // meets it (a clean profile has none; a spar notch has, and a filled
    // rib with notches and text touching it is refused).
    double markCornerRadians = 0.8;
    // Nor an outward turn sharper than this many radians over 3 px farther
    // than markSpikeEndChord of the chord from its ends: a thin line's end
    // (a profile's nose turns under 1.4 there even at a chord of 300 px).
    double markSpikeRadians = 2.0;
    double markSpikeEndChord = 0.02;
    // Two such inward corners at most this many necks apart with ink
    // bulging between them: a mark standing on the outline by a wider neck
    // (a letter on its two stems), refused rather than traced round.
    double markStandingNecks = 3.0;
    // Those turns are read over 3 px either side, or over 3 * g / markGrainTurn
    // px (at most markGrainReachMost) where g, the outline's median turn over
    // 3 px, is more: a one-bit staircase's is 0.1, a photo's with a grain of
    // 12 levels 0.12, of 25 levels 0.2, its jags then turning as sharply as a
    // mark's neck over 3 px. A letter's corner still turns a right angle over
    // 9 px.
    double markGrainTurn = 0.1;
    double markGrainReachMost = 9.0;
    // A neck is cut only when each of its ends lies within the corners'
    // reach and this many px of such an inward corner.
    double markCornerNearPixels = 2.0;

    // --- Stations.

    // The most points an outline holds: this many per pixel of its length.
    // A pixel-centred point steps 1 to 1.41 px between neighbours on an
    // 8-connected curve; more points than that repeat or run backwards.
    double pointsPerPixel = 0.7;

    // --- A filled shape's sharp tail.

    // The thickness is measured across the chord between these two depths
    // (px): under about 4 px the blur and the threshold thin the photo of a
    // wedge, while past 12 px the surfaces' own curvature takes over from
    // the tail's straight taper.
    double tailThinPixels = 4.0;
    double tailThickPixels = 12.0;
    // That stretch at most this share of the chord long (a cusp thins so
    // slowly that 12 px lies far up the surfaces) and at least this many px
    // (fewer points fit no line).
    double tailWindowChord = 0.06;
    double tailWindowPixels = 6.0;
    // The thickness's straight fit left alone when its points stray from it
    // by more than this RMS (px): the stretch is no taper.
    double tailFitPixels = 0.3;
    // The tail carried out by at most this share of the chord plus this
    // many px: the fade of a wedge under the blur is a few pixels, never a
    // share of the profile.
    double tailExtendChord = 0.01;
    double tailExtendPixels = 8.0;
    // The taper's line at most this thick (px) where the outline ends: a
    // wedge fades where it is thinner than the blur (0.7 to 1.35 on faded
    // wedges, clean and photographed), a small blunt tail photographed may
    // look alike but is thicker there (Clark Y at chord 1000: 1.66 to 2.15).
    double tailLostPixels = 1.45;
    // A pixel from the traced end the outline is more than this thick
    // (px): a blunt tail, whose end is the tail (a faded wedge ends 1 to
    // 2 px thick there, clean or photographed).
    double tailBluntPixels = 2.5;
    // ... or thinner than this share of what the taper's line gives there:
    // the surfaces close in faster than the line, to a rounded or small
    // blunt end the outline already holds (Clark Y's 0.1 % blunt tail
    // makes 0.57 to 0.69; a wedge faded under the blur 0.75 to 1.7).
    double tailFadeShare = 0.72;
    // ... or thicker than the line by more than this (px): the end is cut,
    // not faded (Clark Y at chord 1000 on a one-bit fill, 0.75; a clean
    // NACA 64A010 wedge is as near, 0.76, and is left short too; faded
    // photos 0.68 at most).
    double tailCutPixels = 0.6;
    // On a grey picture the tail is measured past the threshold's end: from
    // where the outline is tailThinPixels thick, each section's ink summed
    // across (the grey lost to it over paper minus ink: its thickness,
    // whatever the blur), out to clear paper. The ink's level read where the
    // outline is this thick (px: solid well inside the blur), at most this
    // share of the chord from the end.
    double tailInkPixels = 8.0;
    double tailInkChord = 0.3;
    // Each section spans the ink's thickness and this margin each side
    // (px: past a blur of 1.5 px), the paper read on the next strip (px).
    double tailGreyMarginPixels = 4.0;
    double tailPaperStripPixels = 4.0;
    // The paper's level averaged along over this many px each way: its
    // grain over a band's width weighs more than a thin band's ink.
    double tailPaperAlongPixels = 5.0;
    // Paper less than this many grey levels above the ink: no contrast to
    // measure by.
    double tailGreyContrast = 40.0;
    // Clear paper: sections under this thickness (px, over the grain) for
    // this long (px, past the blur's reach).
    double tailGreyLowPixels = 0.15;
    double tailGreyRunPixels = 12.0;
    // The walk out past the traced end at most this far (px plus a share of
    // the chord): ink beyond is a line going on, not a tail.
    double tailGreyReachPixels = 20.0;
    double tailGreyReachChord = 0.05;
    // The end fitted over the taper from where it is this thin (px) to the
    // clear paper, through the picture's blur: measured across the edges of
    // this many points a side where the shape is solid, and tried this share
    // either side of it. Only blurs between these are measured by (px,
    // sigma): a hard one-bit edge reads 0.3 to 0.4 and holds a thin tail
    // as scattered pixels; past 3 px the taper's last pixels are lost in it.
    double tailFitTopPixels = 3.0;
    std::size_t tailBlurEdges = 12;
    double tailBlurMin = 0.5;
    double tailBlurMax = 3.0;
    double tailBlurSpread = 0.15;
    // The end is looked for up to this far (px) before the last section
    // still thicker than tailGreyLowPixels (a taper thinning 0.05 px a px
    // crosses the last 0.15 px in 3 px).
    double tailEndSearchPixels = 6.0;
    // The fit's thickness at its end above this (px): a blunt end, left.
    double tailGreyBluntPixels = 0.65;
    // ... and above this (px) a step small enough to be carried out to, but
    // no farther (Clark Y's 0.1 % blunt tail at chord 300: 0.4 to 0.7).
    double tailGreyStepPixels = 0.3;
    // The fitted taper at its end thinning at least this share as fast as
    // where the fit starts (a needle tail 0.45 to 0.55; a fit bent out into
    // grain under 0.15).
    double tailEndSlopeShare = 0.3;
    // The tail ends where the taper is this many times the grain's spread
    // over clear paper (the sections' RMS there) thick.
    double tailGreyEndNoise = 1.25;
    // Where the outline is still traced, the measured camber within this
    // (px) of its own, the thickness within twice this.
    double tailGreyAgreePixels = 1.0;
    // The camber past the outline: the ink's middle fitted straight over
    // this long a stretch (px).
    double tailCamberPixels = 8.0;
};

inline constexpr TraceTuning DefaultTraceTuning{};

// --- Straight construction lines (StraightStrokes), in units of the
// stroke's own measured width (w) unless a pixel unit is said.
struct StraightStrokeTuning {
    // A straight edge shorter than this many widths is not looked at: a
    // letter's stem, a tick, a short leader's end.
    double minEdgeWidths = 12.0;
    // ... and never shorter than this many pixels (a 1 px line would
    // otherwise make every short piece of a curve a line).
    double minEdgePixels = 24.0;
    // A loop longer than this many times its box's half perimeter is not
    // looked at: grain grown into one cluster (salt and pepper past 41 %
    // ink) has hundreds; a line, a letter, an outline, a grid's cell under 4.
    double grainLoopShare = 40.0;
    // How far (px) the points of a straight edge may stray from it: a
    // one-bit staircase strays half a pixel, a photo's grain a little more.
    double straightTolerance = 0.75;
    // Strokes wider than this (px) are the side of a filled shape, not a
    // drawn line (2 mm at 600 dpi is 47 px; a printed line is under 1 mm).
    double maxWidthPixels = 24.0;
    // The band taken out reaches this far (px) beyond half the width: the
    // staircase and an antialiased edge.
    double bandMargin = 0.75;
    // Ink this many widths beside the band (at least 2 px) and joined to it
    // is something the line touches or crosses; as far, the width of the
    // outline's own line beside it is measured (up to three times the
    // line's).
    double besideWidths = 3.0;
    // Past a free end, the line's path is paper for this many pixels: a gap
    // in the outline's own line (bridged up to 16 px) is not a free end.
    double clearPixels = 20.0;
    // A line is construction when it runs on, alone, this many widths (and
    // at least 6 px) past the outline's end it touched: less is the tail of
    // a straight stretch of the outline itself, whose last pixels the other
    // surface hides in the band.
    double stubWidths = 2.0;
    // A run whose ink across the band is thinner, over the half toward its
    // free end, than over the half toward what it touched, by this many
    // widths (and at least this many pixels: the half-pixel sampling, a
    // photo's grain), is a profile's thin tail thinning out (a filled cusp
    // falls from 3 to 2 px over its last 30 px at a chord of 300 px), not
    // a line: a line keeps its width to its end.
    double taperWidths = 0.25;
    double taperPixels = 0.75;
    // Past ink touching one side only (a surface tangent to a chord line at
    // a concave tail), a line that crosses something elsewhere is taken out
    // when it runs on this many widths and pixels: a straight stretch's own
    // tail hides up to some 25 px of its end in the band (a cusp closing at
    // 3 degrees on a 3 px line).
    double loneStubWidths = 10.0;
    double loneStubPixels = 30.0;
    // Where two surfaces close in on the line (a tail on a chord line), the
    // band is kept up to where their outer edges meet, extrapolated, at
    // most this many widths.
    double tipWidths = 8.0;
    // ... when ink has touched the band for at least this many widths: a
    // line crossing it touches it for about the crossing line's width.
    double closingWidths = 3.0;
    // Where the outline's line crosses the band at a shallow angle it hides
    // in it between its traces on the two sides; over at most this many
    // widths (a crossing at a third of a degree on a 3 px line) it is kept
    // on the straight path between them, and the line counts as crossing
    // something there.
    double crossingWidths = 100.0;
    // The same where it dips into the band and out on the same side (a
    // surface tangent to the line).
    double dipWidths = 20.0;
    // A mark across the line (a plot's tick) touches it for about its own
    // width; ink touching it for more than this many widths is a surface.
    double markWidths = 1.5;
    // A surface's line shows at least this far beyond the band where it
    // touches it; a staircase's step or a blurred edge, a pixel or so.
    double surfaceShowsPixels = 2.0;
    // The most pixels of lines followed (each up to three times, to refit
    // it): some tens of thousands on a plan with its chord, datum and
    // axis lines; a page of grid paper cut as ink holds millions, and is
    // left as it is (some tenths of a second's work, then the trace goes on).
    double mostLinePixels = 400'000.0;
    // The most straight edges looked at, for the same reason: a plan has
    // some hundreds, a page of grid paper at 600 dpi sixty thousand.
    double mostEdges = 20'000.0;
};

// --- A printed grid cut as ink (GridLines), in pixels unless said.
struct GridTuning {
    // Rows looked at first, evenly spread: a grid crosses each of them at
    // least minCrossings times, a clean page's profile two to four times.
    int probeRows = 48;
    int minCrossings = 12;
    // Lines at least this many pixels apart (a millimetre is 12 px at 300
    // dpi): a row crossed more often than its width over this is a comb,
    // noise or a maze, not grid paper, and is not looked at further.
    double minPitch = 6.0;
    // The ink in the sampled rows at most this share of them: a grid at
    // its densest (millimetre lines 0.2 mm wide) inks a fifth of a row.
    double mostInkShare = 0.4;
    // The sheet turned at most this many degrees (a photo held by hand).
    double mostTurnDegrees = 5.0;
    // Every sampleStep-th row (column) is read for the lines' projections.
    int sampleStep = 4;
    // A line holds ink in at least this share of the rows (columns) it
    // crosses in the picture, summed across its width (grid printed short
    // of the sheet's edges, a thin line thresholded in pieces), its edges
    // where the share falls under edgeCover.
    double minCover = 0.3;
    double edgeCover = 0.08;
    // Wider than this (px) across, it is a band of text or a filled shape.
    double maxLineWidth = 10.0;
    // A grid: at least minLines lines in each direction, at least
    // regularShare of the gaps between them within pitchSpread of their
    // median (millimetre lines between heavier ones keep one pitch).
    int minLines = 6;
    double pitchSpread = 0.2;
    double regularShare = 0.7;
    // The band made paper reaches this far (px) past the line's measured
    // edges: its antialiased rim.
    double bandMargin = 0.6;
    // Ink within this many pixels beyond a band, in no band, keeps the
    // band's ink there: the profile's line crossing or running along it.
    int besidePixels = 2;
    // ... and so does more ink across the band than the line's own usual
    // width by this many pixels (the profile's line running inside it).
    int extraInkPixels = 1;
};

inline constexpr GridTuning DefaultGridTuning{};

} // namespace tv
