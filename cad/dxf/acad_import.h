// cad/dxf: the AutoCAD drawing import ("Fil_LoadACAD" with the polyline kinds
// 0 "General" and 1 "Close"; dxf_import.h declares ImportAcadDxf). A plain
// DXF drawing becomes pattern lines of a new drawing without any geometry
// being built here: every entity becomes one journaled drafting command of
// layer 7, the commands go into a work graph file in the Temp folder, and the
// open of that file replays them. The file is read whole first; a file that
// cannot be taken shows message 273 naming the file and the line, and the
// drawing stays as it was. The drawing takes the DXF's name with ".Gph" (in
// place of the extension after the file name's last dot); only a Save
// writes it there.
//
// Entities, as their closing group 0 finishes them (values are not reset
// between entities: a LINE without 11/21 takes an earlier second point):
//   LINE        0,"Sgm_Single",2,1,n  point X1,Y1  point X2,Y2
//   CIRCLE      0,"Cir_RadCnt",2,2,n  3,R  point X1,Y1
//   ARC         0,"Arc_RadAgAgCnt",4,4,n  3,R  3,A1  3,A2  point X1,Y1
//               (A2 + 360 when A1 > A2)
//   POLYLINE    empties the point buffer; each VERTEX adds X1,Y1; SEQEND
//               writes the polyline
//   SPLINE      its control points (each group 20) written as a polyline
//   LWPOLYLINE  its vertices (10/20 each, 42 the bulge of the stretch after
//               a vertex): straight stretches as a polyline's, a bulged one
//               as an "Arc_RadAgAgCnt" (start and end swapped when the
//               bulge is negative)
//   BLOCK       0,"UsPat=0",0,0,0: the following commands start a new
//               pattern; likewise a SECTION whose group-2 name is ENTITIES
// A polyline: 0,"Sgm_Move",1,1,n with its first point, then
// 0,"Sgm_Draw",1,1,n+1 with one point line for each further point; kind 1
// appends the first point when the last differs from it. A point line is
// 1,0,X,Y,0,0,0,0,0. An entity without points writes nothing. Closed flags
// (group 70), layers, colours and INSERTs are not read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/dxf/aama_reader.h"
#include "cad/files/graph_file_format.h"

namespace tamsu::dxf {

// The journal lines of the entities of `source`, commands numbered from 1
// in file order. `importKind` 1 closes open polylines. Raises ImportFailure
// naming the line: a group code above 32767, a coordinate, radius, angle or
// bulge that is not a number, a polyline of more than 10,240 points, more
// than 32,767 commands.
// The lines are held in one text (JournalLines), so a large drawing is held
// at about the size of its journal.
files::JournalLines ReadAcadEntities(const DxfSource& source, int16_t importKind);

}  // namespace tamsu::dxf
