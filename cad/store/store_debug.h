// cad/store: a readable dump of the store and a check of the ring. Tests
// compare dumps before and after a journal replay or a size switch (the dump
// names elements by number and by place in their object, never by id, so
// geometry rebuilt elsewhere in the ring dumps the same) and run the check
// after every operation.
#pragma once

#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Layer by layer: counters, then every point (type, number, coordinates,
// value, command, attribute), then every object (kind, number, header
// fields, its four service elements with section end and counter, and its
// vertices). Layers without lists or counters are left out.
std::string DumpStore(const Program& p);

// The ring's invariants: ElemPrev is the inverse of ElemNext, id 0 links to
// itself, the ring visits every other id, every id lies in exactly one run
// (free list, a layer's points, a layer's objects), free elements have type
// 0, FreeElementCount matches the ids in use, and every object's service
// elements and section ends lie inside it. Returns "" when all hold, else
// the first broken one.
std::string CheckRing(const Program& p);

}  // namespace tamsu::store
