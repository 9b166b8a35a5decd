export { ErrorBoundary, type ErrorBoundaryProps } from "./ErrorBoundary";
export { ErrorFallback, SUPPORT_EMAIL, type ErrorFallbackProps } from "./ErrorFallback";
export { LoadingOverlay } from "./LoadingOverlay";
export { NotFoundPage } from "./NotFoundPage";
