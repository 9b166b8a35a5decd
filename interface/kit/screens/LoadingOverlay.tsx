export function LoadingOverlay() {
  return (
    <div role="status" className="fixed inset-0 z-[100] flex items-center justify-center bg-white/75">
      <div
        aria-hidden="true"
        className="size-12 animate-spin rounded-full border-4 border-secondary-900 border-t-transparent"
      />
      <span className="sr-only">Loading...</span>
    </div>
  );
}
