// SAFEARRAY: creation, bounds, element access, copy and destruction.
// The element type is kept in a header in front of the descriptor.

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "interfaces/com/OleAuto.h"
#include "platform/com/VariantInternal.h"

namespace qob::com::detail {

// Implements arrays as two allocations: one block with a private type header followed by the
// public descriptor, and one block with the elements. Creation zeroes both, so every slot starts
// as a null pointer, an empty VARIANT or a zero, and can be cleared at any time. The element type
// then decides how a slot is copied and released, and copying, reading, writing and destroying all
// go through the same two element helpers. A lock count in the descriptor holds off destruction
// while someone uses the data directly. An element size of 0 marks a type that arrays cannot hold.
ULONG ElementSize(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_ERROR: case VT_R4: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_DATE: case VT_CY: return 8;
    case VT_BSTR: return sizeof(BSTR);
    case VT_UNKNOWN: case VT_DISPATCH: return sizeof(IUnknown*);
    case VT_VARIANT: return sizeof(VARIANT);
    default: return 0;
  }
}

}  // namespace qob::com::detail

namespace {

using qob::com::detail::ElementSize;

// The alignment pads the header to 16 bytes, so the descriptor that follows it keeps the alignment
// of the block.
struct alignas(16) ArrayHeader {
  VARTYPE vt;
};

constexpr std::size_t DescriptorBytes(UINT dims) {
  // SAFEARRAY already contains one bound, so three dimensions add room for two more.
  return sizeof(SAFEARRAY) + (dims > 1 ? dims - 1 : 0) * sizeof(SAFEARRAYBOUND);
}

ArrayHeader* HeaderOf(SAFEARRAY* array) {
  // This holds only for descriptors made by SafeArrayCreate, which places the header directly in
  // front.
  return reinterpret_cast<ArrayHeader*>(reinterpret_cast<char*>(array) - sizeof(ArrayHeader));
}

// Bound of a dimension counted from 0 = leftmost (stored last first).
SAFEARRAYBOUND& BoundOf(SAFEARRAY* array, UINT dim) {
  SAFEARRAYBOUND* bounds = array->rgsabound;
  // With three dimensions, dim 0 is bounds[2] and dim 2 is bounds[0]. cDims must be set before
  // this is used.
  return bounds[array->cDims - 1 - dim];
}

std::size_t ElementCount(SAFEARRAY* array) {
  std::size_t total = 1;
  // A single dimension with no elements makes the total 0.
  for (UINT d = 0; d < array->cDims; ++d) total *= BoundOf(array, d).cElements;
  return total;
}

USHORT FeaturesOf(VARTYPE vt) {
  USHORT features = FADF_HAVEVARTYPE;
  if (vt == VT_BSTR) features |= FADF_BSTR;
  if (vt == VT_UNKNOWN) features |= FADF_UNKNOWN;
  if (vt == VT_DISPATCH) features |= FADF_DISPATCH;
  if (vt == VT_VARIANT) features |= FADF_VARIANT;
  return features;
}

VARTYPE TypeOf(SAFEARRAY* array) {
  // The header is read only if the flag says that a type was stored. Otherwise the type is
  // inferred from the feature flags, and VT_EMPTY means that it is unknown.
  if (array->fFeatures & FADF_HAVEVARTYPE) return HeaderOf(array)->vt;
  if (array->fFeatures & FADF_BSTR) return VT_BSTR;
  if (array->fFeatures & FADF_DISPATCH) return VT_DISPATCH;
  if (array->fFeatures & FADF_UNKNOWN) return VT_UNKNOWN;
  if (array->fFeatures & FADF_VARIANT) return VT_VARIANT;
  return VT_EMPTY;
}

// Releases what a slot owns and leaves pointer slots null, so clearing twice does no harm. Plain
// numbers own nothing and are left as they are.
void ClearElement(VARTYPE vt, void* slot) {
  switch (vt) {
    case VT_BSTR: {
      auto* text = static_cast<BSTR*>(slot);
      SysFreeString(*text);
      *text = nullptr;
      break;
    }
    case VT_UNKNOWN: case VT_DISPATCH: {
      auto* object = static_cast<IUnknown**>(slot);
      if (*object) (*object)->Release();
      *object = nullptr;
      break;
    }
    case VT_VARIANT:
      VariantClear(static_cast<VARIANT*>(slot));
      break;
    default:
      break;
  }
}

// Copies one element into an uninitialised (or zeroed) target slot.
HRESULT CopyElement(VARTYPE vt, const void* from, void* to, ULONG size) {
  switch (vt) {
    case VT_BSTR: {
      BSTR text = *static_cast<const BSTR*>(from);
      BSTR copy = nullptr;
      if (text) {
        // The length is passed explicitly because a BSTR may contain null characters.
        copy = SysAllocStringLen(text, SysStringLen(text));
        if (!copy) return E_OUTOFMEMORY;
      }
      *static_cast<BSTR*>(to) = copy;
      return S_OK;
    }
    case VT_UNKNOWN: case VT_DISPATCH: {
      IUnknown* object = *static_cast<IUnknown* const*>(from);
      if (object) object->AddRef();
      *static_cast<IUnknown**>(to) = object;
      return S_OK;
    }
    case VT_VARIANT: {
      auto* target = static_cast<VARIANT*>(to);
      // VariantCopy clears its target after copying, so the raw slot has to be a valid empty
      // VARIANT first.
      VariantInit(target);
      return VariantCopy(target, static_cast<const VARIANT*>(from));
    }
    default:
      std::memcpy(to, from, size);
      return S_OK;
  }
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
  const ULONG size = ElementSize(vt);
  if (!size || dims == 0 || dims > 64 || !bounds) return nullptr;
  std::size_t total = 1;
  for (UINT d = 0; d < dims; ++d) {
    // The division tests for overflow before the multiplication can happen, and the factor 64
    // leaves room for the later multiplication by the element size. An empty dimension is skipped,
    // as it would divide by zero.
    if (bounds[d].cElements && total > std::numeric_limits<std::size_t>::max() / 64 / bounds[d].cElements)
      return nullptr;
    total *= bounds[d].cElements;
  }
  void* block = std::calloc(1, sizeof(ArrayHeader) + DescriptorBytes(dims));
  if (!block) return nullptr;
  static_cast<ArrayHeader*>(block)->vt = vt;
  auto* array = reinterpret_cast<SAFEARRAY*>(static_cast<char*>(block) + sizeof(ArrayHeader));
  array->cDims = static_cast<USHORT>(dims);
  array->fFeatures = FeaturesOf(vt);
  array->cbElements = size;
  array->cLocks = 0;
  // The caller lists the bounds from the leftmost dimension on; BoundOf stores them in reverse.
  for (UINT d = 0; d < dims; ++d) BoundOf(array, d) = bounds[d];
  // calloc may return null for a size of 0, which would look like lack of memory, so an empty
  // array still gets room for one element.
  array->pvData = std::calloc(total ? total : 1, size);
  if (!array->pvData) {
    std::free(block);
    return nullptr;
  }
  return array;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lowerBound, ULONG elements) {
  SAFEARRAYBOUND bound{elements, lowerBound};
  return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  if (!array) return S_OK;
  // A locked array is refused before anything is released, so it remains fully usable.
  if (array->cLocks) return DISP_E_ARRAYISLOCKED;
  const VARTYPE vt = TypeOf(array);
  if (array->pvData) {
    const std::size_t total = ElementCount(array);
    auto* data = static_cast<char*>(array->pvData);
    // The elements go before their storage, since they may own strings, references or nested
    // arrays.
    for (std::size_t i = 0; i < total; ++i) ClearElement(vt, data + i * array->cbElements);
    std::free(array->pvData);
  }
  // The allocation starts at the header, so that address has to be freed, not the descriptor's.
  std::free(HeaderOf(array));
  return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* src, SAFEARRAY** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // Copying a null array succeeds and gives a null array.
  if (!src) return S_OK;
  const VARTYPE vt = TypeOf(src);
  std::vector<SAFEARRAYBOUND> bounds(src->cDims);
  for (UINT d = 0; d < src->cDims; ++d) bounds[d] = BoundOf(src, d);
  SAFEARRAY* copy = SafeArrayCreate(vt, src->cDims, bounds.data());
  if (!copy) return E_OUTOFMEMORY;
  const std::size_t total = ElementCount(src);
  const auto* from = static_cast<const char*>(src->pvData);
  auto* to = static_cast<char*>(copy->pvData);
  for (std::size_t i = 0; i < total; ++i) {
    const HRESULT hr = CopyElement(vt, from + i * src->cbElements, to + i * copy->cbElements,
                                   src->cbElements);
    if (FAILED(hr)) {
      // The copy can be destroyed half filled, because the slots not yet reached are still zero
      // and the failed one owns nothing.
      SafeArrayDestroy(copy);
      return hr;
    }
  }
  *out = copy;
  return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

UINT SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetVartype(SAFEARRAY* array, VARTYPE* vt) {
  if (!array || !vt) return E_INVALIDARG;
  *vt = TypeOf(array);
  // An array whose type cannot be told counts as an invalid argument, although vt has then been
  // set to VT_EMPTY.
  return *vt == VT_EMPTY ? E_INVALIDARG : S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  // Dimensions are numbered from 1 in this call and from 0 in BoundOf.
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  *bound = BoundOf(array, dim - 1).lLbound;
  return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, UINT dim, LONG* bound) {
  if (!array || !bound) return E_INVALIDARG;
  if (dim < 1 || dim > array->cDims) return DISP_E_BADINDEX;
  const SAFEARRAYBOUND& b = BoundOf(array, dim - 1);
  *bound = static_cast<LONG>(b.lLbound + static_cast<long long>(b.cElements) - 1);
  return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  ++array->cLocks;
  return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array) {
  if (!array) return E_INVALIDARG;
  // Without this test the count would wrap to a large value and the array could no longer be
  // destroyed.
  if (array->cLocks == 0) return E_UNEXPECTED;
  --array->cLocks;
  return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data) {
  if (!array || !data) return E_INVALIDARG;
  // Each successful call needs one SafeArrayUnaccessData; until then SafeArrayDestroy refuses the
  // array.
  SafeArrayLock(array);
  *data = array->pvData;
  return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayPtrOfIndex(SAFEARRAY* array, const LONG* indices, void** element) {
  if (!array || !indices || !element) return E_INVALIDARG;
  std::size_t offset = 0;
  std::size_t stride = 1;
  for (UINT d = 0; d < array->cDims; ++d) {
    const SAFEARRAYBOUND& b = BoundOf(array, d);
    // The 64-bit subtraction cannot overflow, even for a large index and a negative lower bound.
    const long long relative = static_cast<long long>(indices[d]) - b.lLbound;
    if (relative < 0 || relative >= static_cast<long long>(b.cElements)) return DISP_E_BADINDEX;
    // The leftmost index varies fastest. For sizes 2 and 3 with lower bounds 0, the indices 1 and
    // 2 give 1 + 2 * 2 = 5, the last of the six elements.
    offset += static_cast<std::size_t>(relative) * stride;
    stride *= b.cElements;
  }
  *element = static_cast<char*>(array->pvData) + offset * array->cbElements;
  return S_OK;
}

HRESULT SafeArrayGetElement(SAFEARRAY* array, const LONG* indices, void* out) {
  if (!out) return E_INVALIDARG;
  void* slot = nullptr;
  const HRESULT hr = SafeArrayPtrOfIndex(array, indices, &slot);
  if (FAILED(hr)) return hr;
  // The caller receives its own copy and has to free it. out is treated as raw memory, so anything
  // it held before is not released.
  return CopyElement(TypeOf(array), slot, out, array->cbElements);
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const LONG* indices, void* value) {
  void* slot = nullptr;
  HRESULT hr = SafeArrayPtrOfIndex(array, indices, &slot);
  if (FAILED(hr)) return hr;
  const VARTYPE vt = TypeOf(array);
  // Strings and interfaces are passed as themselves, other types by address.
  std::vector<char> fresh(array->cbElements);
  const void* from = value;
  // For these types value itself is the element, so its address is what CopyElement must read
  // from. A null pointer is then a valid element, while other types need something to point to.
  if (vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH) from = &value;
  if (!value && vt != VT_BSTR && vt != VT_UNKNOWN && vt != VT_DISPATCH) return E_INVALIDARG;
  // The copy is made before the old element is cleared. A failure thus leaves the array unchanged,
  // and storing a string that already sits in this slot works.
  hr = CopyElement(vt, from, fresh.data(), array->cbElements);
  if (FAILED(hr)) return hr;
  ClearElement(vt, slot);
  // This moves ownership into the slot: fresh is only bytes and releases nothing when it goes.
  std::memcpy(slot, fresh.data(), array->cbElements);
  return S_OK;
}
