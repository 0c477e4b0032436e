// Design of the tie and anchor of a tied wall. Prop 1 of the construction
// sequence is the tie: its design load is the largest prop 1 force over the
// analysed stages (factored, not below the minimum), and the anchor is
// worked in the ground, water and soil state of the stage of that force.
// The anchor is a concrete block, an anchor sheet pile wall or a concrete
// beam on raking bearing piles, continuous along the wall or in discrete
// blocks each carrying a group of ties.
//
// The inputs are TiedWallInput (model/records.h, saved with the project);
// the results below are rebuilt by every design and never saved.
// They are out of date while IsOutOfDate(kTiedResults) (model/appstate.h).
//
// Levels m on the project datum, angles radians, forces kN/m of wall for a
// continuous anchor and kN per anchor for discrete anchors.
#pragma once

#include <string>

#include "model/diagnostics.h"
#include "model/results.h"
#include "model/vbtypes.h"

// pi as the tied wall calculations take it.

// The results: members of TiedWallDesign (model/results.h).
inline Integer& TieStageResult = TiedWallDesign.TieStageResult;        // StageResults index of the design stage
inline Integer& TieStage = TiedWallDesign.TieStage;                    // Stages index of the design stage
inline Single& TieDesignLoad = TiedWallDesign.TieDesignLoad;           // kN/m
inline Single& TieCheckLoad = TiedWallDesign.TieCheckLoad;             // kN/m the checks use; equal to TieDesignLoad
inline Single& AnchorTopLevel = TiedWallDesign.AnchorTopLevel;         // top of the soil acting on the anchor
inline Single& AnchorBottomLevel = TiedWallDesign.AnchorBottomLevel;   // bottom of the anchor
inline Single& AnchorTieSpacing = TiedWallDesign.AnchorTieSpacing;     // ties at the anchor, m (0.001 for a single tie)
inline Single& TiePlanAngle = TiedWallDesign.TiePlanAngle;             // largest plan angle of a tie
inline Single& TieVerticalAngle = TiedWallDesign.TieVerticalAngle;     // angle of the ties in section; 0 when horizontal
inline Integer& AnchorPileCount = TiedWallDesign.AnchorPileCount;      // anchor sheet piles per block (or per metre); bearing piles per block
inline Single& CompressionPiles = TiedWallDesign.CompressionPiles;     // front raking piles per block (per metre when continuous)
inline Single& TensionPiles = TiedWallDesign.TensionPiles;             // rear raking piles per block (per metre when continuous)
inline Single& AnchorPlanLength = TiedWallDesign.AnchorPlanLength;     // m; 1 for a continuous anchor
inline Single& BlockTieForce = TiedWallDesign.BlockTieForce;           // tie force on one anchor (per metre when continuous)
inline Single& AnchorVerticalLoad = TiedWallDesign.AnchorVerticalLoad; // net vertical load on the piled beam, kN, upward positive
inline Single& FrontPileLoad = TiedWallDesign.FrontPileLoad;           // compression in each front raking pile, kN
inline Single& RearPileLoad = TiedWallDesign.RearPileLoad;             // tension in each rear raking pile, kN

// Why the pages and the picture show no design: the design was not brought
// up to date for the project as it stands.
inline constexpr const char* kTiedNotDesignedReason = "the tied wall design is not up to date";

// The whole design, on the wall analysis as it stands: looks up the bar
// and walings, chooses the design stage, lays out the ties, analyses the
// anchor and builds the check rows, which are then current. Returns
// TiedWallDesign, not ok (with the reason) after a wall analysis that failed
// or analysed no stage, or without a prop: nothing is then designed. What
// the design has to tell the user (TiedWallDesign.diagnostics) goes to the
// window (Ui().ShowDiagnostics) as it ends; the design opens no box itself.
const TiedWallResult& DesignTiedWall();
// The commands' step: the wall analysis brought up to date when it is not,
// then DesignTiedWall.
const TiedWallResult& AnalyseAndDesignTiedWall();
// Tie spacing and angles, pile counts, plan length, design load, the tie
// force on one anchor and the vertical load on a piled beam.
void CalculateTieLayout();
// Pile loads of a piled beam, or the anchor levels and the soil pressures
// and forces on a block or sheet pile anchor.
void AnalyseAnchor();

// Brings every input of TiedWallInput that is not a number or lies outside
// what the Tied Wall tab accepts to the default or the nearer limit, with the
// message "Data outside valid limits and has been amended" once. True when
// something was amended.
bool ValidateTiedWallInput();

// The inputs the Tied Wall tab derives before it shows them: the tie spacing
// from the main wall's module when ties are spaced by module, the tie level
// at the anchor from prop 1's level when the ties are horizontal, and the
// plan length of an anchor kept 0.1 m short of the wall length its ties
// serve. Stores what changed, which puts the tied wall design out of date;
// sets no DataModified. Returns what the user is to be told: a discrete
// anchor's plan length cut to its ties (BlockLengthCutText).
Diagnostics DeriveTiedWallInputs();
// "The anchor plan length will be modified from <from> m to <to> m to suit
// the ties: ..." with the ties per anchor and their spacing.
std::string BlockLengthCutText(Single from, Single to);

// The shortest discrete anchor of sheet piles, m: one pair of Z piles or
// one U pile of the anchor section; 0 for other anchors, or a section
// without a pile width.
Single SmallestAnchorLength();

// The tab's order of work: design when stale (the wall analysis brought up
// to date first), derive the inputs, and design again when the derived
// inputs changed. What the designs have to tell the user goes to the window
// once, as the update ends, each message once (TiedWallDesign.diagnostics
// then holds them).
void UpdateTiedWallDesign();

// The tie spacing (m) given by the main wall's module and ModulesPerTie, by
// wall type; 0 when the wall gives no usable module.
Single TieSpacingFromModule();
