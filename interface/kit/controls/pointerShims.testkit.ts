// Radix's select measures and captures the pointer; jsdom has neither.
export function fillPointerGaps() {
  const element = Element.prototype as unknown as Record<string, unknown>;
  element.hasPointerCapture ??= () => false;
  element.releasePointerCapture ??= () => undefined;
  element.scrollIntoView ??= () => undefined;
}
