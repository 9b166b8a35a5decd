import { Component, type ComponentType, type ErrorInfo, type ReactNode } from "react";
import { ErrorFallback, type ErrorFallbackProps } from "./ErrorFallback";

export interface ErrorBoundaryProps {
  children: ReactNode;
  FallbackComponent?: ComponentType<ErrorFallbackProps>;
}

interface ErrorBoundaryState {
  caught: boolean;
  error: unknown;
}

export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = { caught: false, error: null };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { caught: true, error };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error("Error caught by error boundary:", error, info.componentStack);
  }

  reset = () => this.setState({ caught: false, error: null });

  render() {
    if (this.state.caught) {
      const Fallback = this.props.FallbackComponent ?? ErrorFallback;
      return <Fallback error={this.state.error} resetErrorBoundary={this.reset} />;
    }
    return this.props.children;
  }
}
